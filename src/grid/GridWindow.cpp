// The grid's window class and procedure. The procedure is a table of
// messages; each case cracks its parameters and hands them to a handler in
// the file of its concern (paint, scroll, input, drags, menus).
#include "grid/GridWindow.h"

#include <windowsx.h>

#include "grid/CellEditor.h"
#include "grid/GridInternal.h"

// Registration also counts as done when the class already exists, so a second call succeeds.
// CS_DBLCLKS is what lets the procedure receive WM_LBUTTONDBLCLK.
bool RegisterGridClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = GridWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kGridClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateGridWindow(HWND parent, HINSTANCE instance) {
    // The handle goes into g_gridWindow, which the refresh and scroll functions test before doing
    // any work. If creation fails it stays null, and those functions do nothing.
    g_gridWindow = CreateWindowExW(0, kGridClassName, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                                   0, 34, 600, 246, parent, nullptr, instance, nullptr);
    return g_gridWindow;
}

LRESULT CALLBACK GridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Reporting the background as erased leaves all drawing to OnGridPaint, so the area is
            // not cleared first and does not flicker.
            return 1;
        case WM_PAINT:
            OnGridPaint(window);
            return 0;
        case WM_SIZE:
            // The bars are set without drawing, since the resized frame repaints them. An open
            // editor is moved to wherever its cell now lies.
            UpdateScrollBarsForNewSize();
            RepositionInlineEdit();
            return 0;
        case WM_VSCROLL:
            // Only the scroll code is passed on; NewScrollPosition reads the thumb and page
            // positions back from the bar itself.
            OnGridVScroll(window, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnGridHScroll(window, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            OnGridMouseWheel(window, GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
            return 0;
        case WM_MOUSEMOVE:
            OnGridMouseMove(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSELEAVE:
            OnGridMouseLeave(window);
            return 0;
        case WM_LBUTTONDOWN:
            OnGridLButtonDown(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), static_cast<UINT>(wParam));
            return 0;
        case WM_LBUTTONUP:
            OnGridLButtonUp(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnGridLButtonDblClk(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), static_cast<UINT>(wParam));
            return 0;
        case WM_RBUTTONUP:
            OnGridRButtonUp(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            OnGridCaptureChanged(window);
            return 0;
        case WM_SETCURSOR:
            // Over the client area the handler may set the cursor and return true. Otherwise, and
            // over the borders and scroll bars, the default procedure chooses it.
            if (LOWORD(lParam) == HTCLIENT && OnGridSetCursor(window)) return TRUE;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_TIMER:
            OnGridTimer(window, static_cast<UINT_PTR>(wParam));
            return 0;
        case WM_KEYDOWN:
            // Keys the handler declines go on to the default procedure.
            if (OnGridKeyDown(window, static_cast<UINT>(wParam))) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_GETDLGCODE:
            // A dialog parent then sends arrows and all other keys here instead of using them to
            // move the focus.
            return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        case WM_COMMAND:
            // Only the in-place editor's control id is handled; its notification code is in the
            // high word.
            if (LOWORD(wParam) == kInlineEditId)
                OnInlineEditCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLOREDIT:
            // A null brush from InlineEditColors leaves the edit's colours to the default.
            if (HBRUSH brush = InlineEditColors(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_DESTROY:
            // The editor closes with false and the hover timer stops. g_gridWindow is cleared only
            // if it still names this window, after which every refresh does nothing.
            CloseInlineEdit(false);
            KillTimer(window, kHoverCardTimer);
            if (g_gridWindow == window) g_gridWindow = nullptr;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
