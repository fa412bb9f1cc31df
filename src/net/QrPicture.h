#pragma once
// Pictures of QR codes as GDI+ bitmaps and PNG bytes: what the QR service
// sends back is decoded here, and what is sent to it is encoded here.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

// Raw bytes, as they travel over the wire.
using PictureBytes = std::string;

// The longest side of a picture that is sent to the QR service. A QR code
// needs a few pixels per module, and the largest code has 177 modules: a
// bigger picture holds nothing more to read, only more to upload.
inline constexpr UINT kMaxQrPictureSide = 2048;

// The largest picture that is decoded at all, checked in its header first: a
// file of a few kilobytes may declare 60,000 x 60,000 pixels, which the
// decoder would try to hold in memory. A 10,000-pixel square photo of a
// poster is still read (and scaled down before it is sent).
inline constexpr unsigned kMaxDecodedPictureSide = 16384;
inline constexpr unsigned long long kMaxDecodedPicturePixels = 10000ull * 10000;

// The class id of the PNG encoder of GDI+; all zero when there is none.
CLSID FindPngEncoder();

// The bitmap as PNG bytes; empty for no bitmap, a broken one, or any failure.
PictureBytes EncodePng(Gdiplus::Bitmap* bitmap);

// A picture decoded from bytes in any format GDI+ reads; null when they do
// not decode or declare more than the limits above.
std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const PictureBytes& bytes);

// A picture file, decoded after its header was checked against the limits
// above; null when it cannot be read, does not decode or is too large.
std::unique_ptr<Gdiplus::Bitmap> LoadPictureFile(const std::wstring& path);

// The picture itself when neither side exceeds `maxSide`; otherwise a copy
// scaled down to fit, with its proportions kept. Null on failure.
std::unique_ptr<Gdiplus::Bitmap> FitPicture(std::unique_ptr<Gdiplus::Bitmap> picture, UINT maxSide);
