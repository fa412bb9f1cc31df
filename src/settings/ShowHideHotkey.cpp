/*
 * Converts the show/hide hotkey between the form kept in g_settings (RegisterHotKey modifier bits
 * plus a key) and the hotkey control's packed word, and registers the stored hotkey on a window.
 */
#include "settings/ShowHideHotkey.h"

#include <commctrl.h>

#include "settings/Settings.h"

bool IsUsableHotkey(unsigned modifiers, unsigned key) {
    // Rejects key 0 and 0xFF, and any modifier bit outside the four in kHotkeyModifierMask.
    return key >= 1 && key <= 0xFE && (modifiers & ~kHotkeyModifierMask) == 0;
}

WORD HotkeyControlValue(unsigned modifiers, unsigned key) {
    if (!IsUsableHotkey(modifiers, key)) return 0;
    BYTE controlModifiers = 0;
    if (modifiers & MOD_SHIFT) controlModifiers |= HOTKEYF_SHIFT;
    if (modifiers & MOD_CONTROL) controlModifiers |= HOTKEYF_CONTROL;
    if (modifiers & MOD_ALT) controlModifiers |= HOTKEYF_ALT;
    return MAKEWORD(static_cast<BYTE>(key), controlModifiers);
}

void HotkeyFromControlValue(WORD value, unsigned& modifiers, unsigned& key) {
    const BYTE controlModifiers = HIBYTE(value);
    // An empty control gives key 0 here, which IsUsableHotkey later rejects.
    key = LOBYTE(value);
    modifiers = 0;
    if (controlModifiers & HOTKEYF_SHIFT) modifiers |= MOD_SHIFT;
    if (controlModifiers & HOTKEYF_CONTROL) modifiers |= MOD_CONTROL;
    if (controlModifiers & HOTKEYF_ALT) modifiers |= MOD_ALT;
}

bool RegisterStoredHotkey(HWND window, int id) {
    if (!IsUsableHotkey(g_settings.hotkeyModifiers, g_settings.hotkeyKey)) return false;
    // MOD_NOREPEAT is added only at registration, so the stored modifiers stay inside the mask and
    // keep passing IsUsableHotkey.
    return RegisterHotKey(window, id, g_settings.hotkeyModifiers | MOD_NOREPEAT, g_settings.hotkeyKey) != FALSE;
}
