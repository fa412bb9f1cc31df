/*
 * Changes the catalogue's groups through EditCatalogue: it deletes a group together with its URLs,
 * swaps a group with its neighbour in the group order, and pins or unpins URLs. Deletion and
 * pinning note each affected URL with NoteUrlTextChanged and then refresh the grid. Swaps only
 * reorder the groups and leave any refresh to the caller.
 */
#include "grid/GroupOperations.h"

#include <algorithm>

#include "grid/GridState.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/UrlTextChanges.h"
#include "storage/Database.h"

void DeleteGroup(int groupId) {
    AppState& app = EditCatalogue();
    auto group = std::find_if(app.groups.begin(), app.groups.end(),
                              [&](const UrlGroup& g) { return g.id == groupId; });
    if (group == app.groups.end()) return;
    app.groupUpdatedAt.erase(group->name);
    // The group's verdicts stay in their map; they stop counting as their
    // URLs leave the catalogue.
    const bool many = group->urls.size() * 16 > app.allUrls.size();
    if (many) ForgetCatalogueCounts();
    for (const std::wstring& url : group->urls) {
        // Each URL is uncounted while it is still in allUrls and counted again once it has been
        // erased, so the counts see it leave.
        if (!many) UncountUrl(url);
        app.allUrls.erase(url);
        if (!many) CountUrl(url);
        NoteUrlTextChanged(url);
        // The URL also leaves the selection, the pins and all three reminder maps, so no entry
        // remains for a URL that is gone.
        g_grid.selectedUrls.erase(url);
        app.pinnedUrls.erase(url);
        // A reminder of a URL that is gone would still fire.
        app.reminderDates.erase(url);
        app.reminderActions.erase(url);
        app.reminderRepeats.erase(url);
    }
    app.groups.erase(group);
    // Clearing the collapsed flag leaves no entry behind for a group id that no longer exists.
    SetGroupCollapsed(groupId, false);
    RefreshGrid();
}

static bool SwapWithNeighbour(int groupId, int step) {
    AppState& app = EditCatalogue();
    auto group = std::find_if(app.groups.begin(), app.groups.end(),
                              [&](const UrlGroup& g) { return g.id == groupId; });
    if (group == app.groups.end()) return false;
    auto index = group - app.groups.begin();
    auto other = index + step;
    // A step off either end, such as moving the first group up, returns false and changes nothing.
    if (other < 0 || other >= (long)app.groups.size()) return false;
    std::swap(app.groups[index], app.groups[other]);
    return true;
}

bool MoveGroupUp(int groupId) { return SwapWithNeighbour(groupId, -1); }
bool MoveGroupDown(int groupId) { return SwapWithNeighbour(groupId, +1); }

void SetPinned(const std::vector<std::wstring>& urls, bool pinned) {
    AppState& app = EditCatalogue();
    for (const std::wstring& url : urls) {
        if (pinned)
            app.pinnedUrls.insert(url);
        else
            app.pinnedUrls.erase(url);
        NoteUrlTextChanged(url);
    }
    // The column widths are sized again along with the rows, and only then is the catalogue saved.
    RefreshGridWithColumns();
    SaveCatalogue();
}
