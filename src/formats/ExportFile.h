#pragma once
// Writing an exported document and telling the user how it went, shared by
// the JSON, CSV and bookmark HTML exports.
#include <windows.h>

#include <string>

// Writes the text as a UTF-8 file. A file that cannot be created, or whose
// write fails part way (a full disk), is reported with a warning and false,
// so that no caller shows its success message for it. The success message
// is the caller's.
bool WriteExportFile(HWND owner, const std::wstring& path, const std::wstring& text);

inline constexpr wchar_t kExportCreateFailed[] = L"Failed to create export file.";
inline constexpr wchar_t kExportWriteFailed[] =
    L"Failed to write export file. The disk may be full; the file is incomplete.";
