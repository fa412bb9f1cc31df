#include "ui/FaviconImages.h"

#include <gdiplus.h>
#include <objidl.h>

#include "base/DeclaredPictureSize.h"

HIMAGELIST FaviconImageList = nullptr;
std::map<std::wstring, int> g_faviconIndex;

namespace {

// Releases a COM object on every way out.
template <class T>
class Released {
   public:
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
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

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
    return it == g_faviconIndex.end() ? 0 : it->second;
}

OwnedIcon DecodeFaviconIcon(const std::string& bytes) {
    if (bytes.empty() || DeclaresMoreThan(bytes, kMaxFaviconSide, kMaxFaviconPixels)) return OwnedIcon();
    Released<IStream> stream(StreamOverCopy(bytes));
    if (!stream.get()) return OwnedIcon();
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream.get(), &bitmap) != Gdiplus::Ok || !bitmap)
        return OwnedIcon();
    HICON icon = nullptr;
    const Gdiplus::Status made = Gdiplus::DllExports::GdipCreateHICONFromBitmap(bitmap, &icon);
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return OwnedIcon(made == Gdiplus::Ok ? icon : nullptr);
}

int AddFaviconIcon(const OwnedIcon& icon) {
    if (!FaviconImageList || !icon.get()) return 0;
    const int index = ImageList_ReplaceIcon(FaviconImageList, -1, icon.get());
    return index > 0 ? index : 0;
}

int AddFaviconIcon(const std::string& bytes) {
    if (!FaviconImageList) return 0;
    return AddFaviconIcon(DecodeFaviconIcon(bytes));
}

void ForgetFaviconIndex() { g_faviconIndex.clear(); }
