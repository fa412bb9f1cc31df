#pragma once
// Starting with Windows is a shortcut to the executable in the user's
// Startup folder; whether the shortcut exists is the whole state.
#include <string>

// The Startup folder's "Vantrelix.lnk"; empty when the folder is unknown.
std::wstring StartupShortcutPath();

// The shortcut exists as a file (not a folder).
bool StartupShortcutExists();

// Removes the Run value an older version used for the same purpose, then
// creates (or rewrites) or deletes the shortcut. True when the shortcut is
// now as asked: created, or gone.
bool SetStartWithWindows(bool enable);
