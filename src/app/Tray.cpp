/*
 * Moves the main window between the screen and the tray, and handles the tray icon's mouse
 * messages. Hiding calls RecordWindowRect before the window goes. Showing puts it back at
 * g_settings.windowRect when windowRectKnown is set, and otherwise centres it. Every placement
 * goes through ZOrder, so the always-on-top setting is reapplied each time the window returns.
 */
#include "app/Tray.h"

#include "app/MainWindow.h"
#include "ui/CommandIds.h"
#include "resource.h"
#include "settings/Settings.h"

namespace {

// Each SetWindowPos here passes this, so restoring or centring also reapplies the always-on-top
// choice.
HWND ZOrder() { return g_settings.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST; }

}  // namespace

void AddTrayIcon(HWND window) { AddTrayIconWithTip(window, WindowName()); }

void OnTaskbarCreated(HWND window) { AddTrayIconAgain(window); }

void RestoreWindowRect(HWND window) {
    if (!window || !g_settings.windowRectKnown) return;
    const RECT& r = g_settings.windowRect;
    SetWindowPos(window, ZOrder(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CenterMainWindow(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    // Centred on the primary screen: an 800-pixel-wide window on a 1920-pixel screen lands at x =
    // 560.
    int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(window, ZOrder(), x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
}

void ShowFromTray(HWND window) {
    if (g_settings.windowRectKnown)
        RestoreWindowRect(window);
    else
        CenterMainWindow(window);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

void HideToTray(HWND window) {
    RecordWindowRect(window);
    AddTrayIcon(window);
    ShowWindow(window, SW_HIDE);
}

void OnMinimizedToTray(HWND window) {
    // The rectangle recorded before the minimise stays: it is where the window
    // comes back.
    AddTrayIcon(window);
    ShowWindow(window, SW_HIDE);
}

void OnShowHideHotkey(HWND window) {
    // A minimised window counts as hidden, so the hotkey restores it instead of hiding it.
    if (IsWindowVisible(window) && !IsIconic(window)) {
        RecordWindowRect(window);
        ShowWindow(window, SW_HIDE);
    } else {
        ShowFromTray(window);
    }
}

HMENU BuildTrayMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuW(menu, MF_STRING, IDM_TRAY_RESTORE, L"&Restore");
    AppendMenuW(menu, MF_STRING, IDM_QUICK_ADD, L"Quick &Add URL...");
    AppendMenuW(menu, MF_STRING, IDM_TRAY_OPTIONS, L"&Options...");
    AppendMenuW(menu, MF_STRING, IDM_TRAY_ABOUT, L"&About");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_EXIT, L"E&xit");
    return menu;
}

void OnTrayNotify(HWND window, UINT mouseMessage) {
    switch (mouseMessage) {
        case WM_LBUTTONDBLCLK:
            ShowFromTray(window);
            break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU: {
            HMENU menu = BuildTrayMenu();
            if (!menu) break;
            // Without the window in front, the menu would stay open after a
            // click elsewhere.
            SetForegroundWindow(window);
            POINT pt;
            GetCursorPos(&pt);
            // Without TPM_RETURNCMD the chosen item arrives as WM_COMMAND to the window, so the
            // menu can be destroyed as soon as this returns.
            TrackPopupMenu(menu, TPM_RIGHTBUTTON, pt.x, pt.y, 0, window, nullptr);
            DestroyMenu(menu);
            break;
        }
        default:
            break;
    }
}
