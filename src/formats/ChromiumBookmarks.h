#pragma once
// The "Bookmarks" file of Chromium-family browsers: read into a list of
// bookmarks with the folder each one is filed under, then filed into the
// catalogue.
#include <string>
#include <string_view>
#include <vector>

struct ChromiumBookmark {
    std::wstring folder;  // the group to file it in; empty: "Imported Bookmarks"
    std::wstring title;   // the bookmark's name, possibly empty
    std::wstring url;
    std::wstring dateAdded;  // microseconds since 1601-01-01 UTC, as written
};

enum class ChromiumParse {
    Ok,
    NotAnObject,  // the first significant character is not "{"
    Damaged,      // cut short, lost its way, or "roots"/"children" of the wrong kind
};

// The folders of the browser's own roots (bookmark bar, other, mobile):
// their bookmarks are filed as if they were directly in the folder above.
bool IsChromiumRootFolder(std::wstring_view name);

// Reads every bookmark of the file's "roots", in the order the file lists
// them. A folder's name applies to its bookmarks wherever the file puts its
// "name" member: Chromium writes members alphabetically, "children" first.
// Nesting of any depth is walked with a list, not with calls.
ChromiumParse ParseChromiumBookmarks(std::wstring_view text, std::vector<ChromiumBookmark>& bookmarks);

// "date_added" as a local-format time stamp of its UTC fields; empty when it
// holds no positive time that converts.
std::wstring ChromiumDateText(std::wstring_view dateAdded);

struct ChromiumImportCounts {
    int groupsCreated = 0;
    int urlsAdded = 0;
};

// Files each bookmark whose URL the catalogue lacks at the end of its
// folder's group (found letter case aside, else created), with its title
// and creation time; then applies the auto-tag rules to every URL of the
// catalogue, tells the views and saves once.
ChromiumImportCounts FileChromiumBookmarks(const std::vector<ChromiumBookmark>& bookmarks);
