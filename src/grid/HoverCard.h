#pragma once
// The preview card that pops up beside the pointer when it rests on a URL
// row: a top-level popup that never takes the focus and lets the mouse
// through to the grid underneath.
#include <windows.h>

#include <string>
#include <vector>

inline constexpr wchar_t kPreviewClassName[] = L"VantrelixPreview";
inline constexpr int kHoverCardWidth = 300;
inline constexpr int kHoverCardHeight = 200;

// One background fetch of a card's QR image: the worker fills the bytes and
// hands the job to the main window with WM_QR_PREVIEW_READY (empty bytes:
// the fetch failed).
inline constexpr UINT WM_QR_PREVIEW_READY = WM_USER + 4;
struct QrPreviewJob {
    std::wstring url;
    std::vector<unsigned char> pngBytes;
};

struct HoverCardState {
    HWND window = nullptr;
    std::wstring cardUrl;  // empty while hidden
    int cardRow = -1;      // the visible row the card was opened for
};
extern HoverCardState g_hoverCard;

bool RegisterHoverCardClass(HINSTANCE instance);
// The one card of the program, owned by the main window and hidden.
HWND CreateHoverCardWindow(HWND owner, HINSTANCE instance);
void DestroyHoverCardWindow();

// Shows the card for a visible row of the grid at the pointer.
void ShowHoverCard(HWND grid, int row);
// Hides the card and stops the grid's wait for the next one.
void HideHoverCard();

// Where the card goes for a pointer position: 16 pixels right of and below
// it, kept inside the work area (above the pointer when there is no room
// below). A null work area leaves the first position as it is.
POINT HoverCardPosition(POINT pointer, const RECT* workArea);

// The QR images of URLs whose card was shown, decoded once and kept for the
// run. Storing bytes that do not decode keeps nothing.
bool StoreQrPreview(const std::wstring& url, const std::vector<unsigned char>& pngBytes);
bool HasQrPreview(const std::wstring& url);
void ClearQrPreviewCache();
// Where the card asks for the QR image of a URL it has none for; the
// network side installs it.
using QrPreviewRequest = void (*)(HWND notify, const std::wstring& url);
void SetQrPreviewRequest(QrPreviewRequest request);
