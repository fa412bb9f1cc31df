#include "model/CatalogueEdits.h"

#include <algorithm>
#include <map>

#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/UrlTextChanges.h"

namespace {

// How many times each URL is to be taken out of a list.
using RemovalCounts = std::map<std::wstring, int>;

// One pass over the list however many URLs are removed: removing them one by
// one, each with its own search, is quadratic for a large selection in a
// large group. The tally only holds URLs this list actually loses, so many
// groups cost no copies of a large removal list.
void RemoveFirstEntries(std::vector<UrlText>& urls, const RemovalCounts& wanted) {
    RemovalCounts taken;
    auto kept = std::remove_if(urls.begin(), urls.end(), [&](const UrlText& url) {
        auto it = wanted.find(url);
        if (it == wanted.end()) return false;
        int& count = taken[url];
        if (count == it->second) return false;
        ++count;
        return true;
    });
    urls.erase(kept, urls.end());
}

template <typename Map>
void EraseKeys(Map& map, const RemovalCounts& urls) {
    for (const auto& [url, count] : urls) map.erase(url);
}

}  // namespace

void RemoveUrls(const std::vector<std::wstring>& urls) {
    AppState& app = EditCatalogue();
    RemovalCounts counts;
    for (const std::wstring& url : urls) ++counts[url];
    // Each removed URL's share leaves the kept counts; removing most of the
    // catalogue is cheaper counted afresh.
    const bool many = counts.size() * 16 > app.allUrls.size();
    if (many) {
        ForgetCatalogueCounts();
        NoteAllUrlTextsChanged();
    } else {
        for (const auto& [url, times] : counts) {
            UncountUrl(url);
            NoteUrlTextChanged(url);
        }
    }
    for (UrlGroup& group : app.groups) RemoveFirstEntries(group.urls, counts);
    EraseKeys(app.allUrls, counts);
    EraseKeys(app.pinnedUrls, counts);
    EraseKeys(app.titles, counts);
    EraseKeys(app.createdAt, counts);
    EraseKeys(app.urlTags, counts);
    EraseKeys(app.updatedAt, counts);
    EraseKeys(app.validationStatus, counts);
    EraseKeys(app.openCounts, counts);
    EraseKeys(app.lastOpenedAt, counts);
    // A removed URL's reminder would otherwise still fire until the next
    // start, since the reminder check walks every entry. Undo brings the
    // entries back with the rest of the snapshot.
    EraseKeys(app.reminderDates, counts);
    EraseKeys(app.reminderActions, counts);
    EraseKeys(app.reminderRepeats, counts);
    if (!many)
        for (const auto& [url, times] : counts) CountUrl(url);
}

// Removals are gathered per source group and done in one pass each; the
// appends keep the order of `sources`.
void MoveUrls(const std::vector<UrlPlace>& sources, int targetGroupId) {
    UrlGroup* target = EditGroupById(targetGroupId);
    if (!target) return;
    std::map<int, RemovalCounts> removals;
    for (const UrlPlace& source : sources) {
        if (source.groupId == targetGroupId) continue;
        ++removals[source.groupId][source.url];
        target->urls.push_back(source.url);
        NoteUrlTextChanged(source.url);
    }
    for (const auto& [groupId, counts] : removals)
        if (UrlGroup* group = EditGroupById(groupId)) RemoveFirstEntries(group->urls, counts);
}
