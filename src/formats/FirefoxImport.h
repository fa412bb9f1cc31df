#pragma once
// Importing a Netscape bookmark file as Firefox exports it. The file is not
// parsed as HTML: one forward scan finds folder headings, folder ends and
// links, ignoring letter case, and keeps a stack of folder names; each new
// web address goes into the group named after its innermost folder.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/Utf8TextFile.h"

// What the scan found, in file order: every link with a web address, before
// any test against the catalogue.
struct FirefoxBookmark {
    size_t folder = 0;    // index into FirefoxScan::folders
    std::wstring url;     // without one final "/"
    std::wstring title;   // empty when the link has no text
    std::wstring created; // "YYYY-MM-DD hh:mm:ss" (UTC) of ADD_DATE; empty for none
};

struct FirefoxScan {
    // Folder names; the first is "Imported Bookmarks", which the browser's
    // root folders and unnamed headings also stand for.
    std::vector<std::wstring> folders;
    std::vector<FirefoxBookmark> bookmarks;
};

inline constexpr wchar_t kImportedBookmarksGroup[] = L"Imported Bookmarks";

FirefoxScan ScanFirefoxBookmarks(const std::wstring& text);

// The text between the end of the tag that starts at `start` and the next
// tag, or `end`, whichever comes first; trimmed, with the usual entities
// decoded one kind after the other.
std::wstring ExtractElementText(const std::wstring& text, size_t start, size_t end);
// The value of the attribute in one start tag, verbatim; empty when absent.
std::wstring GetTagAttribute(std::wstring_view tag, std::wstring_view name);

struct FirefoxImportCounts {
    int groupsCreated = 0;
    int urlsAdded = 0;
};

// Files the scanned bookmarks that are not catalogued yet into their
// folders' groups (created when missing). No refresh, no save.
FirefoxImportCounts FileFirefoxBookmarks(const FirefoxScan& scan);

struct FirefoxImportResult {
    TextFileRead read = TextFileRead::Ok;  // anything else: nothing was imported
    FirefoxImportCounts counts;
};

// Reads the file, files its new bookmarks, applies the auto-tag rules to the
// catalogue, refreshes the views and saves. A file that cannot be read
// changes nothing. Shows nothing.
FirefoxImportResult ImportFirefoxBookmarksFile(const std::wstring& path);
// The same for text already read. Bookmarks that cannot be held in memory
// are ReadFailed, and nothing is filed.
FirefoxImportResult ImportFirefoxBookmarksText(const std::wstring& text);
// The same, then tells the user how it went.
void ImportFirefoxBookmarksFrom(HWND owner, const std::wstring& path);
// The same after asking for the file (nothing when the user cancels).
void ImportFirefoxBookmarks(HWND owner);
