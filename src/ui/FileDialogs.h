#pragma once
// The platform's open and save dialogs, as every file command asks for its
// path: a 260-character buffer that starts empty, and the process's current
// directory left alone.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct FileFilter {
    std::wstring description;  // "JSON Files (*.json)"
    std::wstring patterns;     // "*.json"
};

struct FileDialogRequest {
    std::wstring title;
    std::vector<FileFilter> filters;
    std::wstring defaultExtension;  // save dialogs: added when the typed name has none
};

// The chosen path, or nothing when the user cancelled. The open dialog takes
// only an existing file; the save dialog asks before overwriting one.
std::optional<std::wstring> AskOpenFilePath(HWND owner, const FileDialogRequest& request);
std::optional<std::wstring> AskSaveFilePath(HWND owner, const FileDialogRequest& request);

// The "All Files (*.*)" pair that ends every filter list.
FileFilter AllFilesFilter();
