#pragma once
// The 16 x 16 images the grid draws before each title: image 0 is the
// program's own icon, the others are favicons. The main window creates the
// list and destroys it at exit. Icons belong to hosts: the index map says
// which image a host has. GUI thread only.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <utility>

extern HIMAGELIST FaviconImageList;

// Host text to image index. Index 0 also means "the host has no icon of its
// own", and a host present with 0 is not asked again during the run.
extern std::map<std::wstring, int> g_faviconIndex;

// The host part of a URL: after the first "://" up to the first ":" or "/",
// letter case and any user part unchanged; empty without "://".
std::wstring DomainOfUrl(const std::wstring& url);

// The image the grid draws for the URL: its host's index, 0 when absent.
int FaviconIndexForUrl(const std::wstring& url);

// An icon handle destroyed by its owner; icons belong to no thread, so one
// decoded on a download worker is drawn by the GUI thread.
class OwnedIcon {
   public:
    explicit OwnedIcon(HICON icon = nullptr) : icon_(icon) {}
    ~OwnedIcon() {
        if (icon_) DestroyIcon(icon_);
    }
    OwnedIcon(OwnedIcon&& other) noexcept : icon_(other.icon_) { other.icon_ = nullptr; }
    OwnedIcon& operator=(OwnedIcon&& other) noexcept {
        std::swap(icon_, other.icon_);
        return *this;
    }
    OwnedIcon(const OwnedIcon&) = delete;
    OwnedIcon& operator=(const OwnedIcon&) = delete;
    HICON get() const { return icon_; }

   private:
    HICON icon_;
};

// An icon is drawn at 16 x 16; a site's own may be 256 x 256. A picture
// declaring more is refused before it is decoded: the decoder would ask for
// its full size in memory (60,000 x 60,000 pixels fit in 32 KB of PNG).
inline constexpr unsigned kMaxFaviconSide = 1024;
inline constexpr unsigned long long kMaxFaviconPixels = 1024ull * 1024;

// Decodes image bytes (ICO, PNG, GIF, JPEG, BMP) on any thread, inside a GDI+
// session of the caller's; empty when they are not an image or declare more
// than kMaxFaviconSide on a side.
OwnedIcon DecodeFaviconIcon(const std::string& bytes);

// Appends the icon to FaviconImageList (GUI thread); the new index, or 0
// when nothing was added (no list, no icon).
int AddFaviconIcon(const OwnedIcon& icon);

// Both at once, on the GUI thread (GDI+ must be started).
int AddFaviconIcon(const std::string& bytes);

// Forgets which host has which image, for another database; the images stay
// in the list unreferenced.
void ForgetFaviconIndex();
