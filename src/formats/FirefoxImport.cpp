#include "formats/FirefoxImport.h"

#include <new>
#include <unordered_set>

#include "capture/AutoRules.h"
#include "formats/FirefoxImportGroups.h"
#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "storage/Database.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

// The message for a file that could not be read; null when it was read.
const wchar_t* ReadFailureText(TextFileRead result) {
    switch (result) {
        case TextFileRead::Ok: return nullptr;
        case TextFileRead::OpenFailed: return L"Failed to open bookmarks file.";
        case TextFileRead::Empty: return L"Bookmarks file is empty or unreadable.";
        case TextFileRead::ReadFailed: return L"Failed to read import file.";
        case TextFileRead::DecodeFailed: return L"Failed to decode bookmarks file as UTF-8.";
    }
    return L"Failed to read import file.";
}

// Every URL of the catalogue, imported or not, in group and list order.
void ApplyAutoTagRulesToCatalogue() {
    if (g_app.autoTagRules.empty()) return;
    AutoTagPass tagging;
    for (const UrlGroup& group : g_app.groups)
        for (const std::wstring& url : group.urls) tagging.Apply(url);
}

}  // namespace

// A bookmark whose address is catalogued already, or came earlier in the
// same file, changes nothing; a group is created only for a bookmark that is
// filed into it.
FirefoxImportCounts FileFirefoxBookmarks(const FirefoxScan& scan) {
    FirefoxImportCounts counts;
    GroupNameIndex groups;
    std::unordered_set<std::wstring_view> taken;
    taken.reserve(scan.bookmarks.size());
    std::vector<UrlFiling> filings;
    std::wstring now;
    for (const FirefoxBookmark& bookmark : scan.bookmarks) {
        if (g_app.allUrls.count(bookmark.url) || !taken.insert(bookmark.url).second) continue;
        bool created = false;
        const int groupId = groups.FindOrCreate(scan.folders[bookmark.folder], created);
        if (created) ++counts.groupsCreated;
        if (!bookmark.title.empty()) EditCatalogue().titles[bookmark.url] = bookmark.title;
        if (bookmark.created.empty() && now.empty()) now = NowTimestamp();
        EditCatalogue().createdAt[bookmark.url] = bookmark.created.empty() ? now : bookmark.created;
        filings.push_back({groupId, &bookmark.url});
    }
    if (!filings.empty()) AddUrlsToGroups(filings);
    counts.urlsAdded = static_cast<int>(filings.size());
    return counts;
}

FirefoxImportResult ImportFirefoxBookmarksFile(const std::wstring& path) {
    const TextFileContents file = ReadUtf8TextFile(path);
    if (file.result != TextFileRead::Ok) {
        FirefoxImportResult result;
        result.read = file.result;
        return result;
    }
    return ImportFirefoxBookmarksText(file.text);
}

FirefoxImportResult ImportFirefoxBookmarksText(const std::wstring& text) {
    FirefoxImportResult result;
    FirefoxScan scan;
    try {
        scan = ScanFirefoxBookmarks(text);
    } catch (const std::bad_alloc&) {
        // Nothing is filed yet: bookmarks that do not fit beside the text
        // are refused as a file that could not be read.
        result.read = TextFileRead::ReadFailed;
        return result;
    }
    result.counts = FileFirefoxBookmarks(scan);
    ApplyAutoTagRulesToCatalogue();
    NotifyTagsChanged();
    NotifyGroupsChanged();
    NotifyRowsAndColumnsChanged();
    SaveCatalogue();
    return result;
}

void ImportFirefoxBookmarksFrom(HWND owner, const std::wstring& path) {
    const FirefoxImportResult result = ImportFirefoxBookmarksFile(path);
    if (const wchar_t* failure = ReadFailureText(result.read)) {
        ShowMessageBox(owner, failure, L"Vantrelix", MB_ICONWARNING);
        return;
    }
    wchar_t message[128];
    swprintf(message, 128, L"Imported %d group(s) with %d URL(s) from Firefox bookmarks.",
             result.counts.groupsCreated, result.counts.urlsAdded);
    ShowMessageBox(owner, message, L"Vantrelix Import", MB_ICONINFORMATION);
}

void ImportFirefoxBookmarks(HWND owner) {
    const std::optional<std::wstring> path =
        AskOpenFilePath(owner, {L"Vantrelix Import Firefox Bookmarks (bookmarks.html)",
                                {{L"HTML Files (*.html;*.htm)", L"*.html;*.htm"}, AllFilesFilter()},
                                L""});
    if (path) ImportFirefoxBookmarksFrom(owner, *path);
}
