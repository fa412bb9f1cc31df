#pragma once
// The width and height a picture file declares in its header, read before
// anything decodes it: a 32 KB PNG may declare 60,000 x 60,000 pixels, and
// decoding it would ask for gigabytes. Reads PNG, GIF, BMP, ICO (each entry,
// also PNG entries) and JPEG headers; no pixel is touched.
#include <optional>
#include <string_view>

struct PictureSize {
    unsigned width = 0;
    unsigned height = 0;
};

// The declared size (for an ICO, its largest entry); nothing when the bytes
// are in none of these formats or end before the size.
std::optional<PictureSize> DeclaredPictureSize(std::string_view bytes);

// True when the bytes declare a side longer than `maxSide` or more than
// `maxPixels` pixels in all. Bytes whose size cannot be read are left to the
// decoder (it refuses what it does not know).
bool DeclaresMoreThan(std::string_view bytes, unsigned maxSide, unsigned long long maxPixels);
