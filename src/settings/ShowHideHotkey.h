#pragma once
// The global show/hide hotkey as Settings keeps it (RegisterHotKey's
// modifier bits and a virtual-key code) and as the hotkey control shows it
// (its own modifier bits in the high byte, the key in the low byte).
#include <windows.h>

// The hotkey's id on the main window, whose WM_HOTKEY handler knows it as
// HOTKEY_SHOW_HIDE.
inline constexpr int kShowHideHotkeyId = 1;

// The modifiers a stored hotkey may hold: Alt, Control, Shift and Windows.
inline constexpr unsigned kHotkeyModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// A stored hotkey that can be registered: a key from 1 to 254 and no bits
// but the four modifiers. Key 0 means "no hotkey"; anything else (a file
// edited by hand) is not registered.
bool IsUsableHotkey(unsigned modifiers, unsigned key);

// HKM_SETHOTKEY's value for a stored hotkey; 0 (an empty control) for one
// that is not usable. The Windows key has no bit in the control and is lost.
WORD HotkeyControlValue(unsigned modifiers, unsigned key);

// The stored form of HKM_GETHOTKEY's value; the extended-key bit is ignored.
void HotkeyFromControlValue(WORD value, unsigned& modifiers, unsigned& key);

// Registers the stored hotkey on the window with MOD_NOREPEAT. True when it
// is registered; false when there is none, it is not usable, or another
// program holds it.
bool RegisterStoredHotkey(HWND window, int id);
