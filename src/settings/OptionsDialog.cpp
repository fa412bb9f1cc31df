/*
 * Builds and runs the modal Options dialog from an in-memory template. On WM_INITDIALOG it fills
 * the nine table-driven check boxes from g_settings, the start-with-Windows box from the actual
 * startup shortcut, and the hotkey control from the stored hotkey. On OK it copies each choice
 * back, applies the ones with a visible effect (z-order, theme, startup shortcut, hotkey),
 * rebuilds the grid rows and saves the settings before the dialog ends. The reset button moves the
 * main window right away and changes only the remembered rectangle.
 */
#include "settings/OptionsDialog.h"

#include <commctrl.h>

#include "model/CatalogueViews.h"
#include "settings/Settings.h"
#include "settings/ShowHideHotkey.h"
#include "settings/StartWithWindows.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/ModalDialog.h"
#include "ui/StandardDialogs.h"

namespace {

constexpr wchar_t kCaption[] = L"Vantrelix Options";

enum : WORD {
    kNotificationId = 201,
    kStartVisibleId = 202,
    kResetWindowId = 203,
    kAlwaysOnTopId = 204,
    kDarkModeId = 205,
    kHotkeyId = 206,
    kHotkeyLabelId = 207,
    kCheckUpdatesId = 208,
    kValidateId = 209,
    kStartWithWindowsId = 210,
    kZebraRowsId = 211,
    kZebraColumnsId = 212,
    kColorCodingId = 213,
};

// A check box and the Settings switch it is bound to, in creation order.
struct BoundCheckBox {
    WORD id;
    const wchar_t* text;
    // Pointer to member, so a single loop can read each switch in OnOptionsInit; OnOptionsOk reads
    // the boxes by id instead.
    bool Settings::*field;
};

// The order sets the layout: nine boxes 16 units apart start at y 10, so the last is at 138 and
// "Start with Windows" follows at 154.
constexpr BoundCheckBox kCheckBoxes[] = {
    {kDarkModeId, L"Dark Mode", &Settings::darkMode},
    {kZebraRowsId, L"Zebra Striping in Grid Rows", &Settings::zebraRows},
    {kZebraColumnsId, L"Zebra Striping in Grid Columns", &Settings::zebraColumns},
    {kColorCodingId, L"Color Coding in Grid", &Settings::colorCoding},
    {kCheckUpdatesId, L"Check for Updates on Startup", &Settings::checkForUpdates},
    {kNotificationId, L"Show notification on URL capture", &Settings::showNewUrlNotification},
    {kValidateId, L"Validate URL on capture", &Settings::validateOnCapture},
    {kStartVisibleId, L"Show main Window on Startup", &Settings::startVisible},
    {kAlwaysOnTopId, L"Show main Window always on top", &Settings::alwaysOnTop},
};

constexpr int kMainClientWidth = 600;
constexpr int kMainClientHeight = 400;

// Lives on the stack of ShowOptionsDialog for as long as the dialog runs; it reaches the dialog
// procedure through WM_INITDIALOG's lParam.
struct OptionsState {
    HWND mainWindow;
};

DialogTemplate BuildOptions() {
    DialogTemplate dialog(kStandardDialogStyle, kCaption, {0, 0, 210, 246});
    int y = 10;
    for (const BoundCheckBox& box : kCheckBoxes) {
        dialog.AddItem(DialogItemClass::Button, box.id, {10, y, 190, 12}, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       box.text);
        y += 16;
    }
    dialog.AddItem(DialogItemClass::Button, kStartWithWindowsId, {10, 154, 190, 12},
                   WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, L"Start with Windows");
    dialog.AddItem(DialogItemClass::Static, kHotkeyLabelId, {10, 172, 70, 14}, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                   L"Show/Hide hotkey:");
    // The hotkey control has no DialogItemClass value, so its class name is given directly.
    dialog.AddItem(HOTKEY_CLASSW, kHotkeyId, {82, 172, 118, 14}, WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    dialog.AddItem(DialogItemClass::Button, kResetWindowId, {10, 192, 190, 14}, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   L"Reset main Window position and size");
    dialog.AddItem(DialogItemClass::Button, IDOK, {55, 222, 45, 14}, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                   L"OK");
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {110, 222, 45, 14}, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   L"Cancel");
    return dialog;
}

bool IsChecked(HWND dialog, WORD id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

INT_PTR OnOptionsInit(HWND dialog, LPARAM state) {
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    for (const BoundCheckBox& box : kCheckBoxes)
        CheckDlgButton(dialog, box.id, g_settings.*box.field ? BST_CHECKED : BST_UNCHECKED);
    // Read from the startup folder, not from Settings, so the box shows what is actually in place.
    CheckDlgButton(dialog, kStartWithWindowsId, StartupShortcutExists() ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageW(dialog, kHotkeyId, HKM_SETHOTKEY,
                        HotkeyControlValue(g_settings.hotkeyModifiers, g_settings.hotkeyKey), 0);
    // TRUE lets the dialog manager give focus to the first tab stop.
    return TRUE;
}

void ApplyAlwaysOnTop(HWND mainWindow, bool onTop) {
    // An unchanged choice skips SetWindowPos, so the main window's z-order is left as it is.
    if (onTop == g_settings.alwaysOnTop) return;
    g_settings.alwaysOnTop = onTop;
    SetWindowPos(mainWindow, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void ApplyDarkModeChoice(HWND mainWindow, bool dark) {
    // The new value is stored before ApplyDarkMode is called; an unchanged value calls nothing.
    if (dark == g_settings.darkMode) return;
    g_settings.darkMode = dark;
    ApplyDarkMode(mainWindow);
}

// The choice is stored even when another program holds the keys, so that
// the next start tries it again; the user hears that it does not work now.
// The hotkey is registered anew on every OK, which also retries one that
// could not be registered at start-up.
void ApplyHotkey(HWND dialog, HWND mainWindow) {
    const WORD value = static_cast<WORD>(SendDlgItemMessageW(dialog, kHotkeyId, HKM_GETHOTKEY, 0, 0));
    unsigned modifiers = 0, key = 0;
    HotkeyFromControlValue(value, modifiers, key);
    // Unregistered first, so the same combination can be registered again under the same id.
    UnregisterHotKey(mainWindow, kShowHideHotkeyId);
    g_settings.hotkeyModifiers = modifiers;
    g_settings.hotkeyKey = key;
    // Key 0 means the control was cleared: the hotkey stays unregistered and no warning appears.
    if (key == 0 || RegisterStoredHotkey(mainWindow, kShowHideHotkeyId)) return;
    ShowMessageBox(dialog,
                   L"The show/hide hotkey could not be registered: another program may be using it.\n"
                   L"It is kept and will be tried again at the next start.",
                   nullptr, MB_ICONWARNING);
}

void ApplyStartWithWindows(HWND dialog, bool enable) {
    // Called on every OK, whatever the box's previous state; only a failure is reported, with a
    // message for the direction that was asked for.
    if (SetStartWithWindows(enable)) return;
    ShowMessageBox(dialog,
                   enable ? L"The shortcut in the Startup folder could not be created:\nVantrelix will not start "
                            L"with Windows."
                          : L"The shortcut in the Startup folder could not be removed:\nVantrelix will still start "
                            L"with Windows.",
                   nullptr, MB_ICONWARNING);
}

void OnOptionsOk(HWND dialog) {
    HWND mainWindow = DialogStateOf<OptionsState>(dialog)->mainWindow;
    g_settings.showNewUrlNotification = IsChecked(dialog, kNotificationId);
    g_settings.startVisible = IsChecked(dialog, kStartVisibleId);
    ApplyAlwaysOnTop(mainWindow, IsChecked(dialog, kAlwaysOnTopId));
    ApplyDarkModeChoice(mainWindow, IsChecked(dialog, kDarkModeId));
    g_settings.zebraRows = IsChecked(dialog, kZebraRowsId);
    g_settings.zebraColumns = IsChecked(dialog, kZebraColumnsId);
    g_settings.colorCoding = IsChecked(dialog, kColorCodingId);
    g_settings.checkForUpdates = IsChecked(dialog, kCheckUpdatesId);
    g_settings.validateOnCapture = IsChecked(dialog, kValidateId);
    // Both calls below may show a warning over the dialog; either way the settings are still saved
    // and the dialog closes with IDOK.
    ApplyStartWithWindows(dialog, IsChecked(dialog, kStartWithWindowsId));
    ApplyHotkey(dialog, mainWindow);
    // Zebra striping and colour coding are drawn from the rebuilt rows.
    NotifyRowsChanged();
    // Also writes any rectangle stored earlier by the reset button.
    SaveSettings();
    EndDialog(dialog, IDOK);
}

// A 600 by 400 client area centred in the primary monitor's work area. The
// rectangle is remembered, not saved: it reaches the file with the next save
// of the settings, even when the dialog is cancelled.
void OnResetWindow(HWND dialog) {
    HWND mainWindow = DialogStateOf<OptionsState>(dialog)->mainWindow;
    RECT frame{0, 0, kMainClientWidth, kMainClientHeight};
    // Converts the 600 by 400 client size to a frame size using the main window's own styles and
    // whether it has a menu.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(mainWindow, GWL_STYLE)),
                       GetMenu(mainWindow) != nullptr, static_cast<DWORD>(GetWindowLongPtrW(mainWindow, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // For example, a frame 616 wide in a work area from 0 to 1920 gives left = (1920 - 616) / 2 =
    // 652.
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    // Keeps the current always-on-top state and shows a hidden main window without taking focus
    // from the dialog.
    SetWindowPos(mainWindow, g_settings.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, left, top, width, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    g_settings.windowRect = RECT{left, top, left + width, top + height};
    g_settings.windowRectKnown = true;
}

INT_PTR OnOptionsCommand(HWND dialog, WORD id) {
    switch (id) {
        case IDOK: OnOptionsOk(dialog); return TRUE;
        // Cancel leaves g_settings untouched, apart from a rectangle already stored by the reset
        // button.
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case kResetWindowId: OnResetWindow(dialog); return TRUE;
        default: return FALSE;
    }
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Colour messages get the dark brush before any other handling; with no brush they fall
    // through to the switch.
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnOptionsInit(dialog, lParam);
        case WM_COMMAND: return OnOptionsCommand(dialog, LOWORD(wParam));
        default: return FALSE;
    }
}

}  // namespace

bool ShowOptionsDialog(HWND mainWindow) {
    // The hotkey control is a common control of its own class.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&classes);
    OptionsState state{mainWindow};
    const DialogTemplate dialog = BuildOptions();
    // Only IDOK counts as accepted; any other result of RunModalDialog returns false.
    return RunModalDialog(mainWindow, dialog, OptionsProc, &state) == IDOK;
}
