#pragma once
// The File menu's Import Chromium Bookmarks command: finds the bookmark
// files of the installed Chromium-family browsers under LOCALAPPDATA, lets
// the user choose among several (or pick a file when there is none), and
// files the bookmarks into groups named after their folders.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/ChromiumBookmarks.h"

struct BrowserBookmarks {
    std::wstring browser;  // display name, "Google Chrome"
    std::wstring path;
};

// The known browsers whose bookmark file exists under the folder, in the
// order of the known-browser table.
std::vector<BrowserBookmarks> FindBrowserBookmarkFiles(const std::wstring& localAppData);

// The browser chooser: the index of the chosen name, or -1 for Cancel.
int ChooseBrowser(HWND owner, const std::vector<std::wstring>& browsers);

void ImportChromiumBookmarks(HWND owner);
// Reads the file and files its bookmarks; a file that cannot be read whole
// changes nothing.
void ImportChromiumBookmarksFrom(HWND owner, const std::wstring& path);

// The import of one file without its dialogs; the catalogue changes only
// for Imported.
enum class ChromiumImportResult {
    Imported,
    OpenFailed,
    Empty,
    ReadFailed,
    DecodeFailed,
    NotAnObject,
    Damaged
};
struct ChromiumImportOutcome {
    ChromiumImportResult result = ChromiumImportResult::OpenFailed;
    ChromiumImportCounts counts;
};
ChromiumImportOutcome ImportChromiumBookmarksFile(const std::wstring& path);
// The same for text already read. Bookmarks that cannot be held in memory
// are ReadFailed, and nothing is filed.
ChromiumImportOutcome ImportChromiumBookmarksText(std::wstring_view text);

inline constexpr wchar_t kChooseBrowserCaption[] = L"Vantrelix Select Browser";
inline constexpr wchar_t kBookmarksNotAnObject[] = L"Invalid bookmarks JSON: expected object.";
inline constexpr wchar_t kBookmarksDamaged[] =
    L"Invalid bookmarks JSON: the file is incomplete or damaged.\n\nNothing was imported.";
