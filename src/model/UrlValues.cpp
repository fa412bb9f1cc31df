/*
 * Gathers every per-URL attribute of a URL as pointers into the catalogue's maps, null where
 * absent. LookUpUrlValues searches each map separately for one URL. CatalogueUrlValues walks every
 * map once alongside allUrls and stores the results by ordinal. Its Find answers by ordinal and
 * falls back to the per-map search for a URL outside allUrls.
 */
#include "model/UrlValues.h"

namespace {

// Null when the key is absent; otherwise points into the map's own entry.
template <typename Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::wstring& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

UrlValues LookUpUrlValues(const AppState& c, const std::wstring& url) {
    UrlValues values;
    values.title = Lookup(c.titles, url);
    values.tags = Lookup(c.urlTags, url);
    values.created = Lookup(c.createdAt, url);
    values.updated = Lookup(c.updatedAt, url);
    values.valid = Lookup(c.validationStatus, url);
    values.openCount = Lookup(c.openCounts, url);
    values.lastOpened = Lookup(c.lastOpenedAt, url);
    values.pinned = c.pinnedUrls.count(url) != 0;
    values.reminderDate = Lookup(c.reminderDates, url);
    values.reminderAction = Lookup(c.reminderActions, url);
    values.reminderRepeat = Lookup(c.reminderRepeats, url);
    return values;
}

CatalogueUrlValues::CatalogueUrlValues(const AppState& c) : catalogue_(c), ordinals_(c.allUrls) {
    // Slot n holds the values of the n-th URL of allUrls, matching the ordinal ordinals_ gives it.
    values_.resize(c.allUrls.size());
    OrderedCursor valid(c.validationStatus), reminderDates(c.reminderDates);
    OrderedCursor titles(c.titles), created(c.createdAt), updated(c.updatedAt), lastOpened(c.lastOpenedAt);
    OrderedCursor tags(c.urlTags);
    OrderedCursor openCounts(c.openCounts);
    OrderedCursor reminderActions(c.reminderActions);
    OrderedCursor reminderRepeats(c.reminderRepeats);
    SetCursor pinned(c.pinnedUrls);
    size_t next = 0;
    // allUrls ascends, so every cursor only moves forward and passes each entry of its map at most
    // once over the whole loop.
    for (const std::wstring& url : c.allUrls) {
        UrlValues& values = values_[next++];
        values.title = titles.Find(url);
        values.tags = tags.Find(url);
        values.created = created.Find(url);
        values.updated = updated.Find(url);
        values.valid = valid.Find(url);
        values.openCount = openCounts.Find(url);
        values.lastOpened = lastOpened.Find(url);
        values.pinned = pinned.Contains(url);
        values.reminderDate = reminderDates.Find(url);
        values.reminderAction = reminderActions.Find(url);
        values.reminderRepeat = reminderRepeats.Find(url);
    }
}

UrlValues CatalogueUrlValues::Find(const std::wstring& url) const {
    const size_t ordinal = ordinals_.Find(url);
    // A URL missing from allUrls gets kNone and is searched for in each map.
    return ordinal == UrlOrdinals::kNone ? LookUpUrlValues(catalogue_, url) : values_[ordinal];
}
