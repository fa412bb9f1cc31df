#pragma once
// The Netscape bookmark file that browsers import: a list of URLs written
// with one folder per group.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// A URL to export and the group of the first grid row that shows it. A URL
// no row shows carries kGroupFromCatalogue and is looked up in the
// catalogue's groups.
inline constexpr int kGroupFromCatalogue = -1;
struct BookmarkLink {
    std::wstring url;
    int groupId = kGroupFromCatalogue;
};

// Quote, ampersand and angle brackets as entities; everything else as it is.
std::wstring HtmlEscape(std::wstring_view text);

// The ADD_DATE of a stored created time ("YYYY-MM-DD hh:mm:ss", taken as
// UTC): seconds since 1970; 0 when the time does not parse or is not after
// 1970, and then no date is written.
long long BookmarkAddDate(const std::wstring& created);

// The whole document. With a folder name every URL goes under it; with an
// empty one each goes under its own group's name ("Bookmarks" for a URL in
// no group). Folders are in order of first appearance, keyed by group.
std::wstring BuildBookmarksHtml(const std::vector<BookmarkLink>& links, const std::wstring& folderName);

// Writes the document to the path and tells the user the outcome; an empty
// list only says there is nothing to export.
void ExportBookmarksHtmlTo(HWND owner, const std::wstring& path, const std::vector<BookmarkLink>& links,
                           const std::wstring& folderName);
// The same after asking for the path (nothing when the user cancels). An
// empty list is reported before anything is asked.
void ExportBookmarksHtml(HWND owner, const std::vector<BookmarkLink>& links, const std::wstring& folderName);
