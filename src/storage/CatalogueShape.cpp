/*
 * Takes a snapshot of how many entries each g_app container holds and how many URLs each group
 * holds by name. It then checks the current catalogue against that snapshot to see whether the
 * only change is a set of filed URLs appended to group ends. MeasureCatalogue records the counts;
 * GrewOnlyByFiling compares against them and reports, per current group, where the appended run
 * begins.
 */
#include "storage/CatalogueShape.h"

#include <unordered_set>

#include "model/AppState.h"

CatalogueShape MeasureCatalogue() {
    CatalogueShape shape;
    shape.urls = g_app.allUrls.size();
    shape.titles = g_app.titles.size();
    shape.created = g_app.createdAt.size();
    shape.updated = g_app.updatedAt.size();
    shape.openCounts = g_app.openCounts.size();
    shape.lastOpened = g_app.lastOpenedAt.size();
    shape.pinned = g_app.pinnedUrls.size();
    shape.reminderDates = g_app.reminderDates.size();
    shape.reminderActions = g_app.reminderActions.size();
    shape.reminderRepeats = g_app.reminderRepeats.size();
    shape.urlTags = g_app.urlTags.size();
    // Group sizes are keyed by name, so the comparison later finds groups by name and does not
    // depend on their order.
    for (const UrlGroup& group : g_app.groups) shape.groupSizes[group.name] = group.urls.size();
    return shape;
}

namespace {

// Counts the filed URLs that have an entry in the container now. Example: titles held 5, two URLs
// were filed and one got a title, so titles must now hold 6.
template <typename Container>
size_t FiledIn(const Container& container, const std::vector<std::wstring>& filed) {
    size_t count = 0;
    for (const std::wstring& url : filed) count += container.count(url);
    return count;
}

}  // namespace

bool GrewOnlyByFiling(const CatalogueShape& before, const std::vector<std::wstring>& filed,
                      std::vector<size_t>& firstNew) {
    const std::unordered_set<std::wstring> filedSet(filed.begin(), filed.end());
    // A repeated URL makes the set smaller than the list, and the check fails.
    if (filedSet.size() != filed.size()) return false;
    for (const std::wstring& url : filed)
        if (!g_app.allUrls.count(url)) return false;
    const size_t n = filed.size();
    // allUrls must have grown by exactly n, and each side container by exactly the filed URLs it
    // now holds; any other count means something else changed.
    if (g_app.allUrls.size() != before.urls + n || g_app.titles.size() != before.titles + FiledIn(g_app.titles, filed) ||
        g_app.createdAt.size() != before.created + FiledIn(g_app.createdAt, filed) ||
        g_app.updatedAt.size() != before.updated + FiledIn(g_app.updatedAt, filed) ||
        g_app.openCounts.size() != before.openCounts + FiledIn(g_app.openCounts, filed) ||
        g_app.lastOpenedAt.size() != before.lastOpened + FiledIn(g_app.lastOpenedAt, filed) ||
        g_app.pinnedUrls.size() != before.pinned + FiledIn(g_app.pinnedUrls, filed) ||
        g_app.reminderDates.size() != before.reminderDates + FiledIn(g_app.reminderDates, filed) ||
        g_app.reminderActions.size() != before.reminderActions + FiledIn(g_app.reminderActions, filed) ||
        g_app.reminderRepeats.size() != before.reminderRepeats + FiledIn(g_app.reminderRepeats, filed) ||
        g_app.urlTags.size() != before.urlTags + FiledIn(g_app.urlTags, filed))
        return false;

    // Each group: its filed URLs at its end, the rest as many as before.
    firstNew.assign(g_app.groups.size(), 0);
    size_t placed = 0, total = 0, groupsBefore = 0;
    for (size_t g = 0; g < g_app.groups.size(); ++g) {
        const UrlGroup& group = g_app.groups[g];
        // Walks back from the end while URLs are filed. Example: a group of 3 that is now
        // [a,b,c,x,y] with x and y filed gives start 3, which matches its old size. A filed URL
        // sitting in the middle stops the walk, is not counted in placed, and the final placed ==
        // n check fails.
        size_t start = group.urls.size();
        while (start > 0 && filedSet.count(group.urls[start - 1])) --start;
        placed += group.urls.size() - start;
        total += group.urls.size();
        firstNew[g] = start;
        auto known = before.groupSizes.find(group.name);
        if (known != before.groupSizes.end()) ++groupsBefore;
        // A group missing from the snapshot counts as old size 0, so it must hold nothing but
        // filed URLs.
        if ((known == before.groupSizes.end() ? 0 : known->second) != start) return false;
    }
    // Every filed URL found at a group's end, every URL in one group, and no
    // group of before missing.
    return placed == n && total == g_app.allUrls.size() && groupsBefore == before.groupSizes.size();
}
