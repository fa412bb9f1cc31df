#pragma once
// The Options dialog: the display and behaviour switches of Settings, the
// show/hide hotkey, start with Windows, and a reset of the main window's
// place and size.
#include <windows.h>

// Runs the dialog owned by the main window. On OK every choice takes effect
// at once (z-order, theme, hotkey, grid) and the settings file is written;
// Cancel changes no setting. True when OK was chosen.
bool ShowOptionsDialog(HWND mainWindow);
