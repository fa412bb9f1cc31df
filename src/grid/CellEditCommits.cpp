// What the in-place editor's text does to the catalogue: a URL's new title,
// a URL's new text, a group's new name. Each checks the text, shows the
// message of a refusal, records its undo step, changes the catalogue,
// refreshes the grid and saves.
#include <algorithm>

#include "grid/CellEditor.h"
#include "grid/Columns.h"
#include "grid/GridInternal.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/GroupNames.h"
#include "model/CatalogueViews.h"
#include "model/Undo.h"
#include "model/UrlTextChanges.h"
#include "net/FaviconFetch.h"
#include "storage/Database.h"
#include "ui/StandardDialogs.h"

namespace {

// Refusals are told to the user over the main window, as every message is.
void Warn(const wchar_t* text, const wchar_t* caption) {
    HWND owner = g_gridWindow ? GetAncestor(g_gridWindow, GA_ROOT) : nullptr;
    ShowMessageBox(owner, text, caption, MB_OK | MB_ICONWARNING);
}

// The entry of the new text becomes the old text's entry: a left-over entry
// under the new text (a URL deleted earlier keeps its attributes until the
// next start) is dropped rather than handed to the URL being renamed.
template <class Map>
void MoveKey(Map& map, const std::wstring& oldKey, const std::wstring& newKey) {
    map.erase(newKey);
    auto node = map.extract(oldKey);
    if (node.empty()) return;
    node.key() = newKey;
    map.insert(std::move(node));
}

template <class Set>
void MoveMember(Set& set, const std::wstring& oldKey, const std::wstring& newKey) {
    set.erase(newKey);
    if (set.erase(oldKey)) set.insert(newKey);
}

std::wstring EditedUrl(int row) { return row >= 0 ? g_grid.visibleRows[row].url.str() : std::wstring(); }

}  // namespace

// Every attribute goes with the URL, the title and the verdict included:
// the new text is usually the old address corrected, and what the user
// stored about it must not be lost by a correction.
bool MoveUrlText(int groupId, const std::wstring& oldUrl, const std::wstring& newUrl) {
    AppState& app = EditCatalogue();
    UrlGroup* group = EditGroupById(groupId);
    if (!group || newUrl.empty() || app.allUrls.count(newUrl)) return false;
    auto member = std::find(group->urls.begin(), group->urls.end(), oldUrl);
    if (member == group->urls.end()) return false;

    UncountUrl(oldUrl);
    UncountUrl(newUrl);
    app.allUrls.erase(oldUrl);
    app.allUrls.insert(newUrl);
    *member = newUrl;
    MoveKey(app.titles, oldUrl, newUrl);
    NoteUrlTextChanged(oldUrl);
    NoteUrlTextChanged(newUrl);
    MoveKey(app.createdAt, oldUrl, newUrl);
    MoveKey(app.urlTags, oldUrl, newUrl);
    MoveMember(g_grid.selectedUrls, oldUrl, newUrl);
    app.updatedAt.erase(oldUrl);
    app.updatedAt[newUrl] = NowTimestamp();
    MoveKey(app.validationStatus, oldUrl, newUrl);
    MoveKey(app.openCounts, oldUrl, newUrl);
    MoveKey(app.lastOpenedAt, oldUrl, newUrl);
    MoveMember(app.pinnedUrls, oldUrl, newUrl);
    MoveKey(app.reminderDates, oldUrl, newUrl);
    MoveKey(app.reminderActions, oldUrl, newUrl);
    MoveKey(app.reminderRepeats, oldUrl, newUrl);
    CountUrl(oldUrl);
    CountUrl(newUrl);
    return true;
}

// An empty entry never clears a title, and typing the URL itself over an
// untitled URL (whose cell shows the URL) stores nothing.
bool CommitTitleEdit(const std::wstring& text) {
    AppState& app = EditCatalogue();
    const int row = InlineEditRow();
    const std::wstring url = EditedUrl(row);
    if (url.empty() || text.empty() || text == GetCellText(url, ColumnId::Title, row)) return true;
    PushUndo(L"Edit Title");
    app.titles[url] = text;
    NoteUrlTextChanged(url);
    app.updatedAt[url] = NowTimestamp();
    AutoSizeColumns();
    RefreshGrid();
    SaveCatalogue();
    return true;
}

// URL texts compare exactly: a text that differs from a filed URL only in
// letter case is another URL and is accepted.
bool CommitUrlEdit(const std::wstring& text) {
    const int row = InlineEditRow();
    const std::wstring oldUrl = EditedUrl(row);
    if (oldUrl.empty() || text == oldUrl) return true;
    if (text.empty()) {
        Warn(L"URL cannot be empty.", L"Vantrelix Edit URL");
        return false;
    }
    if (g_app.allUrls.count(text)) {
        Warn(L"Vantrelix This URL already exists in the list.", L"Duplicate URL");
        return false;
    }
    const int groupId = g_grid.visibleRows[row].groupId;
    const UrlGroup* group = FindGroupById(groupId);
    if (!group || std::find(group->urls.begin(), group->urls.end(), oldUrl) == group->urls.end())
        return false;

    PushUndo(L"Edit URL");
    MoveUrlText(groupId, oldUrl, text);
    FetchTitleNow(text);
    FetchFaviconNow(text);
    RefreshGridWithColumns();
    g_grid.focusRow = RowOfUrl(text);
    SaveCatalogue();
    return true;
}

// The blanks at the ends of the typed name do not count, and a name that does
// not fit is refused, never cut. The undo step is recorded before the name is
// tested for use, so a name already in use leaves a step behind that changes
// nothing.
bool CommitGroupRename(const std::wstring& text) {
    const int groupId = g_grid.editGroupId;
    std::wstring name;
    switch (CheckGroupRename(groupId, text, name)) {
        case NameVerdict::Missing: return false;
        case NameVerdict::Unchanged: return true;
        case NameVerdict::Empty: Warn(L"Group name cannot be empty.", L"Vantrelix Rename Group"); return false;
        case NameVerdict::TooLong:
            Warn(NameTooLongText(L"A group").c_str(), L"Vantrelix Rename Group");
            return false;
        case NameVerdict::Taken:
        case NameVerdict::Accepted: break;
    }
    PushUndo(L"Rename Group");
    if (!RenameGroup(groupId, name)) {
        Warn(L"Name already in use!", L"Vantrelix Error");
        return false;
    }
    SaveCatalogue();
    NotifyGroupsChanged();
    RefreshGrid();
    return true;
}
