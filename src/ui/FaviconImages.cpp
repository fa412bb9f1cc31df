/*
 * Turns downloaded favicon bytes into 16 x 16 images in the shared image list and maps URLs to
 * their host's image index. Decoding refuses oversized pictures, copies the bytes into a memory
 * stream, lets GDI+ decode them and draws the picture bicubically into a 16 x 16 ARGB bitmap whose
 * rows are copied out. Adding builds a top-down 32-bit DIB and a 1-bit transparency mask and
 * appends both to FaviconImageList. Every failure gives empty pixels or index 0. The RAII wrappers
 * release the stream and the GDI+ bitmaps on each early return.
 */
#include "ui/FaviconImages.h"

#include <gdiplus.h>
#include <objidl.h>

#include <cstring>

#include "base/DeclaredPictureSize.h"
#include "ui/GdiGuards.h"

HIMAGELIST FaviconImageList = nullptr;
std::map<std::wstring, int> g_faviconIndex;

namespace {

// Releases a COM object on every way out.
template <class T>
class Released {
   public:
    // Takes over the caller's reference without adding one, and releases it exactly once.
    explicit Released(T* p = nullptr) : p_(p) {}
    ~Released() {
        if (p_) p_->Release();
    }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    T* get() const { return p_; }
    T** out() { return &p_; }

   private:
    T* p_;
};

// A stream over a copy of the bytes; the stream owns and frees the memory.
IStream* StreamOverCopy(const std::string& bytes) {
    // The memory must be movable for CreateStreamOnHGlobal; empty input is rejected earlier, in
    // DecodeFavicon.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // TRUE makes the stream free the memory on its final release; if creation fails, the memory is
    // still ours and is freed here.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

// A GDI+ image disposed on every way out.
class GdiplusImage {
   public:
    GdiplusImage() = default;
    ~GdiplusImage() {
        if (image_) Gdiplus::DllExports::GdipDisposeImage(image_);
    }
    GdiplusImage(const GdiplusImage&) = delete;
    GdiplusImage& operator=(const GdiplusImage&) = delete;
    Gdiplus::GpBitmap* get() const { return image_; }
    Gdiplus::GpBitmap** out() { return &image_; }

   private:
    Gdiplus::GpBitmap* image_ = nullptr;
};

}  // namespace

std::wstring DomainOfUrl(const std::wstring& url) {
    if (url.size() <= 2) return {};
    const size_t scheme = url.find(L"://");
    if (scheme == std::wstring::npos) return {};
    const size_t start = scheme + 3;
    const size_t end = url.find_first_of(L":/", start);
    return url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

int FaviconIndexForUrl(const std::wstring& url) {
    auto it = g_faviconIndex.find(DomainOfUrl(url));
    // An unknown host gets 0, the program's own icon.
    return it == g_faviconIndex.end() ? 0 : it->second;
}

FaviconPixels DecodeFavicon(const std::string& bytes) {
    using namespace Gdiplus::DllExports;
    if (bytes.empty() || DeclaresMoreThan(bytes, kMaxFaviconSide, kMaxFaviconPixels)) return {};
    Released<IStream> stream(StreamOverCopy(bytes));
    if (!stream.get()) return {};
    GdiplusImage source;
    // source is declared after stream, so it is disposed before the stream is released.
    if (GdipCreateBitmapFromStream(stream.get(), source.out()) != Gdiplus::Ok || !source.get()) return {};
    GdiplusImage scaled;
    // A null Scan0 with stride 0 lets GDI+ allocate the 16 x 16 pixels itself.
    if (GdipCreateBitmapFromScan0(kFaviconSide, kFaviconSide, 0, PixelFormat32bppARGB, nullptr, scaled.out()) !=
            Gdiplus::Ok ||
        !scaled.get())
        return {};
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(scaled.get(), &graphics) != Gdiplus::Ok || !graphics) return {};
    GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
    GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
    const Gdiplus::Status drawn = GdipDrawImageRectI(graphics, source.get(), 0, 0, kFaviconSide, kFaviconSide);
    // The graphics object is deleted before its draw result is checked, so no path leaves it
    // behind.
    GdipDeleteGraphics(graphics);
    if (drawn != Gdiplus::Ok) return {};
    const Gdiplus::Rect all(0, 0, kFaviconSide, kFaviconSide);
    Gdiplus::BitmapData data{};
    if (GdipBitmapLockBits(scaled.get(), &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok)
        return {};
    FaviconPixels pixels;
    pixels.argb.resize(kFaviconSide * kFaviconSide);
    // Rows are copied one by one using data.Stride, because the locked stride need not equal the
    // 64 bytes of one 16-pixel row.
    for (int y = 0; y < kFaviconSide; ++y)
        memcpy(pixels.argb.data() + y * kFaviconSide, static_cast<const char*>(data.Scan0) + y * data.Stride,
               kFaviconSide * sizeof(uint32_t));
    GdipBitmapUnlockBits(scaled.get(), &data);
    return pixels;
}

int AddFaviconIcon(const FaviconPixels& pixels) {
    // Anything other than exactly 256 pixels is refused.
    if (!FaviconImageList || pixels.argb.size() != kFaviconSide * kFaviconSide) return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kFaviconSide;
    info.bmiHeader.biHeight = -kFaviconSide;  // top-down, as the pixels are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiObject<HBITMAP> color(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!color.get() || !bits) return 0;
    memcpy(bits, pixels.argb.data(), pixels.argb.size() * sizeof(uint32_t));
    // The mask marks the fully transparent pixels, for drawing that does not
    // blend by alpha. Its rows are 16 bits, the leftmost pixel the top bit.
    BYTE maskBits[kFaviconSide * 2] = {};
    for (int y = 0; y < kFaviconSide; ++y)
        for (int x = 0; x < kFaviconSide; ++x)
            if ((pixels.argb[y * kFaviconSide + x] >> 24) == 0) maskBits[y * 2 + x / 8] |= 0x80 >> (x % 8);
    GdiObject<HBITMAP> mask(CreateBitmap(kFaviconSide, kFaviconSide, 1, 1, maskBits));
    const int index = ImageList_Add(FaviconImageList, color.get(), mask.get());
    // ImageList_Add returns -1 on failure, which maps to 0, the value callers read as "nothing
    // added".
    return index > 0 ? index : 0;
}

int AddFaviconIcon(const std::string& bytes) {
    // Checked first, so no decoding is done when there is no list to add to.
    if (!FaviconImageList) return 0;
    return AddFaviconIcon(DecodeFavicon(bytes));
}

void ForgetFaviconIndex() { g_faviconIndex.clear(); }
