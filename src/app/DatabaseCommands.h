#pragma once
// File > Open Database and File > Save Database As: each asks for a path and
// hands it to the function after it, which the tests call directly.
#include <windows.h>

#include <string>

void OpenDatabaseCommand(HWND window);
void SaveDatabaseAsCommand(HWND window);

// Saves the current catalogue and switches to the file at `path`, telling the
// user when the file cannot be read. A catalogue that cannot be saved first
// is let go of only when the user agrees. True when the switch happened.
bool OpenDatabaseFile(HWND window, const std::wstring& path);
// Copies the catalogue to `path` and continues there; false, with a message,
// when that failed.
bool SaveDatabaseAsFile(HWND window, const std::wstring& path);
