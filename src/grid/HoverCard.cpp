/*
 * Shows a popup card, painted by PaintHoverCard, for the URL of a grid row near the pointer, and
 * keeps a cache of decoded QR preview images. ShowHoverCard records the URL and row in g_hoverCard
 * and places the card inside the monitor's work area. For a URL the cache lacks, it asks for a
 * preview through the callback set with SetQrPreviewRequest. StoreQrPreview later decodes the PNG
 * into the cache and repaints the card if it still shows that URL. HideHoverCard clears the card
 * and the grid's hover timer, and DestroyHoverCardWindow resets everything, cache included.
 */
#include "grid/HoverCard.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <map>
#include <memory>

#include "grid/GridInternal.h"
#include "grid/GridState.h"
#include "grid/HoverCardPaint.h"

HoverCardState g_hoverCard;

namespace {

// Bitmaps decoded from PNG bytes, keyed by URL and owned here. A second store for the same URL
// replaces the earlier bitmap.
std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> QrPreviewCache;
QrPreviewRequest g_requestQrPreview = nullptr;

void OnCardPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // The URL and row come from ShowHoverCard; after HideHoverCard they are empty and -1.
    PaintHoverCard(dc, client, g_hoverCard.cardUrl, g_hoverCard.cardRow);
    EndPaint(window, &ps);
}

// The card is only ever looked at: it takes no focus and passes every click
// and hover on to the window underneath.
LRESULT CALLBACK HoverCardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnCardPaint(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return HTTRANSPARENT;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterHoverCardClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // CS_DROPSHADOW gives the popup its shadow.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DROPSHADOW;
    wc.lpfnWndProc = HoverCardProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPreviewClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateHoverCardWindow(HWND owner, HINSTANCE instance) {
    // The state is reset first, so no URL or row from an earlier card is kept.
    g_hoverCard = HoverCardState{};
    g_hoverCard.window = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPreviewClassName,
                                         L"", WS_POPUP, 0, 0, kHoverCardWidth, kHoverCardHeight, owner, nullptr,
                                         instance, nullptr);
    return g_hoverCard.window;
}

void DestroyHoverCardWindow() {
    if (g_hoverCard.window) DestroyWindow(g_hoverCard.window);
    g_hoverCard = HoverCardState{};
    ClearQrPreviewCache();
}

POINT HoverCardPosition(POINT pointer, const RECT* workArea) {
    // The card sits 16 pixels right of and below the pointer. If it would cross the bottom, it
    // flips above the pointer with a 4-pixel gap. The left and top clamps run last, so they win
    // when the card is larger than the work area.
    POINT at{pointer.x + 16, pointer.y + 16};
    if (!workArea) return at;
    if (at.x + kHoverCardWidth > workArea->right) at.x = workArea->right - kHoverCardWidth;
    if (at.y + kHoverCardHeight > workArea->bottom) at.y = pointer.y - kHoverCardHeight - 4;
    if (at.x < workArea->left) at.x = workArea->left;
    if (at.y < workArea->top) at.y = workArea->top;
    return at;
}

void ShowHoverCard(HWND grid, int row) {
    // Without a card window, or for an out-of-range row, nothing changes; an empty URL hides the
    // card.
    if (!g_hoverCard.window || row < 0 || row >= static_cast<int>(g_grid.visibleRows.size())) return;
    const std::wstring& url = g_grid.visibleRows[row].url;
    if (url.empty()) {
        HideHoverCard();
        return;
    }
    g_hoverCard.cardUrl = url;
    g_hoverCard.cardRow = row;

    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The monitor is taken at the card's intended corner, or the nearest one. If its information
    // cannot be read, the position is left unclamped.
    const bool known = GetMonitorInfoW(MonitorFromPoint(POINT{pointer.x + 16, pointer.y + 16},
                                                        MONITOR_DEFAULTTONEAREST),
                                       &monitor) != FALSE;
    const POINT at = HoverCardPosition(pointer, known ? &monitor.rcWork : nullptr);
    SetWindowPos(g_hoverCard.window, HWND_TOPMOST, at.x, at.y, kHoverCardWidth, kHoverCardHeight,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);

    // The request goes to the top-level window. Until a preview is stored, each showing of the
    // card asks again.
    if (!HasQrPreview(url) && g_requestQrPreview) g_requestQrPreview(GetAncestor(grid, GA_ROOT), url);
    InvalidateRect(g_hoverCard.window, nullptr, FALSE);
}

void HideHoverCard() {
    if (g_hoverCard.window && IsWindowVisible(g_hoverCard.window)) ShowWindow(g_hoverCard.window, SW_HIDE);
    g_hoverCard.cardUrl.clear();
    g_hoverCard.cardRow = -1;
    if (g_gridWindow) KillTimer(g_gridWindow, kHoverCardTimer);
    g_grid.hoverCardLine = -1;
}

bool StoreQrPreview(const std::wstring& url, const std::vector<unsigned char>& pngBytes) {
    // Empty input, or input too large for the UINT size that SHCreateMemStream takes, is rejected.
    if (pngBytes.empty() || pngBytes.size() > 0x7FFFFFFF) return false;
    IStream* stream = SHCreateMemStream(pngBytes.data(), static_cast<UINT>(pngBytes.size()));
    if (!stream) return false;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(stream);
    stream->Release();
    // A stream that fails to decode, or gives zero width, is not cached, so HasQrPreview stays
    // false and the next hover asks again.
    if (bitmap->GetLastStatus() != Gdiplus::Ok || bitmap->GetWidth() == 0) return false;
    QrPreviewCache[url] = std::move(bitmap);
    if (g_hoverCard.window && g_hoverCard.cardUrl == url && IsWindowVisible(g_hoverCard.window))
        InvalidateRect(g_hoverCard.window, nullptr, FALSE);
    return true;
}

bool HasQrPreview(const std::wstring& url) { return QrPreviewCache.count(url) != 0; }

Gdiplus::Bitmap* QrPreviewOf(const std::wstring& url) {
    auto it = QrPreviewCache.find(url);
    return it == QrPreviewCache.end() ? nullptr : it->second.get();
}

// Pointers returned by QrPreviewOf are not valid after this.
void ClearQrPreviewCache() { QrPreviewCache.clear(); }

void SetQrPreviewRequest(QrPreviewRequest request) { g_requestQrPreview = request; }
