/*
 * Moves pictures between bytes, files and GDI+ bitmaps. Before GDI+ decodes anything, the declared
 * size in the bytes, or in the first megabyte of a file, is checked against the side and pixel
 * limits. Decoding produces a 32-bit ARGB copy that no longer depends on its source stream.
 * FitPicture shrinks a picture onto white to fit a side limit, and EncodePng writes PNG through an
 * in-memory stream, using the encoder found by MIME type. Failures come back as empty bytes or
 * null.
 */
#include "net/QrPicture.h"

#include <shlwapi.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/DeclaredPictureSize.h"

namespace {

// Applied to header bytes only, so an oversized picture is refused before GDI+ allocates memory
// for it.
bool TooLargeToDecode(std::string_view bytes) {
    return DeclaresMoreThan(bytes, kMaxDecodedPictureSide, kMaxDecodedPicturePixels);
}

// Enough of a file for any header: a JPEG may put its size after a few
// metadata segments of up to 64 KB each.
constexpr size_t kHeaderBytes = 1024 * 1024;

}  // namespace

CLSID FindPngEncoder() {
    CLSID none{};
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0 || bytes == 0) return none;
    // GDI+ fills one block of `bytes` bytes: the ImageCodecInfo array followed by the strings its
    // members point to. The buffer is therefore raw bytes, not a vector of ImageCodecInfo.
    std::vector<unsigned char> room(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(room.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return none;
    for (UINT i = 0; i < count; ++i)
        if (encoders[i].MimeType && wcscmp(encoders[i].MimeType, L"image/png") == 0) return encoders[i].Clsid;
    return none;
}

PictureBytes EncodePng(Gdiplus::Bitmap* bitmap) {
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return {};
    IStream* stream = nullptr;
    // With a null HGLOBAL and TRUE, the stream allocates its own growing memory and frees it on
    // Release.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) || !stream) return {};
    const CLSID png = FindPngEncoder();
    PictureBytes result;
    if (bitmap->Save(stream, &png, nullptr) == Gdiplus::Ok) {
        STATSTG stat{};
        LARGE_INTEGER start{};
        // Save leaves the position at the end, so the stream is rewound; the size bound keeps it
        // within the ULONG read below.
        if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart < 0x7FFFFFFF &&
            SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
            result.resize(static_cast<size_t>(stat.cbSize.QuadPart));
            ULONG read = 0;
            // A failed read yields empty bytes; a short read is trimmed to what arrived.
            if (FAILED(stream->Read(result.data(), static_cast<ULONG>(result.size()), &read))) read = 0;
            result.resize(read);
        }
    }
    stream->Release();
    return result;
}

std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const PictureBytes& bytes) {
    // SHCreateMemStream takes a UINT length, hence the size bound.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF || TooLargeToDecode(bytes)) return nullptr;
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (!stream) return nullptr;
    // The bitmap reads its pixels from the stream as it needs them; a copy
    // made now lets the stream go.
    std::unique_ptr<Gdiplus::Bitmap> picture;
    {
        // The decoded bitmap still reads from the stream, so it lives in an inner block that
        // closes before Release.
        Gdiplus::Bitmap decoded(stream);
        if (decoded.GetLastStatus() == Gdiplus::Ok && decoded.GetWidth() > 0 && decoded.GetHeight() > 0) {
            picture = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(decoded.GetWidth()),
                                                        static_cast<INT>(decoded.GetHeight()),
                                                        PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(picture.get());
            if (picture->GetLastStatus() != Gdiplus::Ok ||
                graphics.DrawImage(&decoded, 0, 0, static_cast<INT>(decoded.GetWidth()),
                                   static_cast<INT>(decoded.GetHeight())) != Gdiplus::Ok)
                picture.reset();
        }
    }
    stream->Release();
    return picture;
}

std::unique_ptr<Gdiplus::Bitmap> LoadPictureFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) return nullptr;
    std::string head(kHeaderBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the header room leaves only the bytes that were actually read.
    head.resize(static_cast<size_t>(file.gcount()));
    if (TooLargeToDecode(head)) return nullptr;
    auto loaded = std::make_unique<Gdiplus::Bitmap>(path.c_str());
    // Returning null here frees the unusable bitmap through the unique_ptr.
    if (loaded->GetLastStatus() != Gdiplus::Ok || loaded->GetWidth() == 0 || loaded->GetHeight() == 0) return nullptr;
    return loaded;
}

std::unique_ptr<Gdiplus::Bitmap> FitPicture(std::unique_ptr<Gdiplus::Bitmap> picture, UINT maxSide) {
    // A failed or empty input, or a zero limit, yields null, and the moved-in picture is
    // destroyed.
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok || maxSide == 0) return nullptr;
    const UINT w = picture->GetWidth(), h = picture->GetHeight();
    if (w == 0 || h == 0) return nullptr;
    // A picture that already fits is returned as the same object.
    if (w <= maxSide && h <= maxSide) return picture;
    const double scale = static_cast<double>(maxSide) / (w > h ? w : h);
    // Truncation: 3000 by 2000 with maxSide 1000 gives scale 1/3 and 1000 by 666. A 5000 by 2
    // strip gives a height of 0.4, raised to 1.
    const INT fitW = static_cast<INT>(w * scale) > 0 ? static_cast<INT>(w * scale) : 1;
    const INT fitH = static_cast<INT>(h * scale) > 0 ? static_cast<INT>(h * scale) : 1;
    auto fitted = std::make_unique<Gdiplus::Bitmap>(fitW, fitH, PixelFormat32bppARGB);
    if (fitted->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Graphics graphics(fitted.get());
    // QR modules are sharp squares: averaging keeps their edges readable
    // when several pixels become one.
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    // Transparent parts of the source end up over white, not over the bitmap's initial transparent
    // pixels.
    graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
    if (graphics.DrawImage(picture.get(), 0, 0, fitW, fitH) != Gdiplus::Ok) return nullptr;
    return fitted;
}
