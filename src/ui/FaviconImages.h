#pragma once
// The 16 x 16 images the grid draws before each title: image 0 is the
// program's own icon, the others are favicons. The main window creates the
// list and destroys it at exit. Icons belong to hosts: the index map says
// which image a host has. GUI thread only.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern HIMAGELIST FaviconImageList;

// Host text to image index. Index 0 also means "the host has no icon of its
// own", and a host present with 0 is not asked again during the run.
extern std::map<std::wstring, int> g_faviconIndex;

// The host part of a URL: after the first "://" up to the first ":" or "/",
// letter case and any user part unchanged; empty without "://".
std::wstring DomainOfUrl(const std::wstring& url);

// The image the grid draws for the URL: its host's index, 0 when absent.
int FaviconIndexForUrl(const std::wstring& url);

// A favicon as the grid draws it: 16 x 16 pixels, rows top-down, each
// 0xAARRGGBB with straight (not premultiplied) alpha; empty for no image.
// Plain memory, so a download worker decodes it and the GUI thread adds it:
// adding pixels to the image list costs microseconds, where adding an icon
// handle costs milliseconds (tens of them under Wine).
struct FaviconPixels {
    std::vector<uint32_t> argb;
    bool empty() const { return argb.empty(); }
};
inline constexpr int kFaviconSide = 16;

// An icon is drawn at 16 x 16; a site's own may be 256 x 256. A picture
// declaring more is refused before it is decoded: the decoder would ask for
// its full size in memory (60,000 x 60,000 pixels fit in 32 KB of PNG).
inline constexpr unsigned kMaxFaviconSide = 1024;
inline constexpr unsigned long long kMaxFaviconPixels = 1024ull * 1024;

// Decodes image bytes (ICO, PNG, GIF, JPEG, BMP) on any thread, inside a GDI+
// session of the caller's, scaled to 16 x 16; empty when they are not an
// image or declare more than kMaxFaviconSide on a side.
FaviconPixels DecodeFavicon(const std::string& bytes);

// Appends the image to FaviconImageList (GUI thread); the new index, or 0
// when nothing was added (no list, no image).
int AddFaviconIcon(const FaviconPixels& pixels);

// Both at once, on the GUI thread (GDI+ must be started).
int AddFaviconIcon(const std::string& bytes);

// Forgets which host has which image, for another database; the images stay
// in the list unreferenced.
void ForgetFaviconIndex();
