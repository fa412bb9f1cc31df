/*
 * Reads the width and height that a picture's header claims for PNG, GIF, BMP, icon-directory and
 * JPEG data, without decoding the picture. DeclaredPictureSize picks a reader from the leading
 * bytes. The readers check the data's length before they read, and return nullopt on short or
 * malformed data. DeclaresMoreThan uses this to flag a claimed side or pixel count over a limit.
 * Data of an unknown kind is never flagged.
 */
#include "base/DeclaredPictureSize.h"

#include <algorithm>
#include <cstdint>

namespace {

// The byte goes through unsigned char first, so values above 0x7F do not sign-extend.
unsigned Byte(std::string_view b, size_t at) { return static_cast<unsigned char>(b[at]); }
unsigned Big16(std::string_view b, size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }
uint32_t Big32(std::string_view b, size_t at) { return uint32_t{Big16(b, at)} << 16 | Big16(b, at + 2); }
unsigned Little16(std::string_view b, size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
uint32_t Little32(std::string_view b, size_t at) { return Little16(b, at) | uint32_t{Little16(b, at + 2)} << 16; }

bool StartsWith(std::string_view b, std::string_view prefix) { return b.substr(0, prefix.size()) == prefix; }

std::optional<PictureSize> Png(std::string_view b) {
    // The signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    // 24 bytes are the 8-byte signature followed by 4 bytes each for the chunk length, type, width
    // and height, so the width sits at 16 and the height at 20.
    return PictureSize{Big32(b, 16), Big32(b, 20)};
}

// A DIB header as in a .bmp after its file header, or in an .ico entry.
std::optional<PictureSize> Dib(std::string_view b, size_t at, bool halfHeight) {
    if (b.size() < at + 12) return std::nullopt;
    // A header size of 12 means 16-bit width and height right after it; any other size is read as
    // 32-bit signed values.
    if (Little32(b, at) == 12) return PictureSize{Little16(b, at + 4), Little16(b, at + 6)};  // OS/2 core header
    if (b.size() < at + 16) return std::nullopt;
    const auto width = static_cast<int32_t>(Little32(b, at + 4));
    const auto height = static_cast<int32_t>(Little32(b, at + 8));
    // Bottom-up and top-down pictures differ in the height's sign only.
    const unsigned w = width < 0 ? 0u - static_cast<unsigned>(width) : static_cast<unsigned>(width);
    unsigned h = height < 0 ? 0u - static_cast<unsigned>(height) : static_cast<unsigned>(height);
    if (halfHeight) h /= 2;  // an icon's DIB counts its mask too
    return PictureSize{w, h};
}

std::optional<PictureSize> Ico(std::string_view b) {
    const unsigned count = Little16(b, 4);
    // The whole directory must be present: 6 header bytes plus 16 per entry, with the count read
    // from bytes 4 and 5.
    if (count == 0 || b.size() < 6 + 16 * size_t{count}) return std::nullopt;
    PictureSize largest;
    for (unsigned i = 0; i < count; ++i) {
        const size_t entry = 6 + 16 * size_t{i};
        // 0 in the directory means 256; the image itself may claim more.
        PictureSize size{Byte(b, entry) ? Byte(b, entry) : 256u, Byte(b, entry + 1) ? Byte(b, entry + 1) : 256u};
        const size_t offset = Little32(b, entry + 12);
        if (offset < b.size()) {
            const std::string_view image = b.substr(offset);
            std::optional<PictureSize> inner =
                StartsWith(image, "\x89PNG\r\n\x1a\n") ? Png(image) : Dib(b, offset, true);
            if (inner) size = {std::max(size.width, inner->width), std::max(size.height, inner->height)};
        }
        largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
    }
    return largest;
}

std::optional<PictureSize> Jpeg(std::string_view b) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        // Every marker must begin with 0xFF; anything else ends the walk with no size.
        if (Byte(b, at) != 0xFF) return std::nullopt;
        const unsigned marker = Byte(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
            at += 2;
            continue;
        }
        const unsigned length = Big16(b, at + 2);
        // Every start-of-frame marker but DHT (C4), JPG (C8) and DAC (CC).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // A frame segment holds length and precision, then the height at +5 and the width at
            // +7, hence the reversed order.
            return PictureSize{Big16(b, at + 7), Big16(b, at + 5)};
        }
        // A length below 2 cannot cover its own two bytes.
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes, so the next marker lies 2 + length past this one.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> DeclaredPictureSize(std::string_view b) {
    if (StartsWith(b, "\x89PNG\r\n\x1a\n")) return Png(b);
    if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) {
        if (b.size() < 10) return std::nullopt;
        return PictureSize{Little16(b, 6), Little16(b, 8)};
    }
    if (StartsWith(b, "BM")) return Dib(b, 14, false);
    // An icon directory starts with a zero word followed by a type of 1 or 2.
    if (b.size() >= 6 && Little16(b, 0) == 0 && (Little16(b, 2) == 1 || Little16(b, 2) == 2)) return Ico(b);
    if (StartsWith(b, "\xFF\xD8")) return Jpeg(b);
    return std::nullopt;
}

bool DeclaresMoreThan(std::string_view bytes, unsigned maxSide, unsigned long long maxPixels) {
    const std::optional<PictureSize> size = DeclaredPictureSize(bytes);
    if (!size) return false;
    // Both sides fit in 32 bits, so their product in 64 bits cannot overflow.
    return size->width > maxSide || size->height > maxSide ||
           static_cast<unsigned long long>(size->width) * size->height > maxPixels;
}
