#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <iterator>
#include <vector>

#include "grid/FoldedText.h"
#include "grid/RowFilters.h"
#include "grid/RowSort.h"
#include "grid/RowTextCache.h"
#include "grid/UrlSetProbe.h"
#include "grid/Selection.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "model/TextUtil.h"
#include "settings/Settings.h"

namespace {

// The filters of one rebuild, with everything that does not depend on the
// URL worked out once.
struct RowFilter {
    bool byReminder = false;
    ReminderClock clock;
    const std::wstring* tag = nullptr;
    std::wstring key;        // folded search key, empty for no search
    std::string foldedKey;   // the same as the row texts hold it

    const RowTextCache* cache = nullptr;

    bool Passes(const std::wstring& url, const RowTexts* texts) const {
        if (byReminder) {
            auto it = g_app.reminderDates.find(url);
            const std::wstring* due = it == g_app.reminderDates.end() ? nullptr : &it->second;
            if (!PassesReminderFilter(g_settings.reminderFilter, due, clock)) return false;
        }
        if (tag) {
            auto it = g_app.urlTags.find(url);
            if (it == g_app.urlTags.end()) return false;
            if (std::find(it->second.begin(), it->second.end(), *tag) == it->second.end()) return false;
        }
        if (!key.empty()) {
            // The "Title" cell of a URL without a title is the URL itself,
            // so the URL is searched first and the title only when it differs.
            if (texts) {
                if (ContainsFoldedKey(cache->Url(*texts), foldedKey)) return true;
                return !texts->TitleIsUrl() && ContainsFoldedKey(cache->Title(*texts), foldedKey);
            }
            if (ContainsFolded(url, key)) return true;
            auto it = g_app.titles.find(url);
            if (it == g_app.titles.end() || it->second.empty()) return false;
            return ContainsFolded(it->second.str(), key);
        }
        return true;
    }
};

RowFilter CurrentFilter(const std::wstring& searchText) {
    RowFilter filter;
    // The clock is read once per rebuild rather than once per URL: the
    // answers differ only for a rebuild that straddles a minute boundary.
    if (IsReminderFilterName(g_settings.reminderFilter)) {
        filter.byReminder = true;
        filter.clock = ReadReminderClock();
    }
    if (!g_settings.tagFilter.empty()) filter.tag = &g_settings.tagFilter;
    filter.key = FoldAsciiCase(searchText);
    filter.foldedKey = FoldedText(searchText);
    return filter;
}

// A row shares its URL's text with the catalogue. Making one touches the
// text's shared count, a cache miss at 1,000,000 URLs, and so does dropping
// one. A rebuild after a capture or a delete shows mostly the rows it showed
// before in the same order, less the rows that went and with the rows that
// came (a search that narrows keeps a part of them): those are moved over
// from the previous list, found by comparing identities, which touches
// nothing but the two lists. The search ahead is bounded in total, so a
// list with nothing in common costs a linear scan, not a quadratic one.
class RowRecycler {
   public:
    explicit RowRecycler(std::vector<VisibleRow>& previous)
        : previous_(previous), budget_(4 * previous.size() + 4096) {}
    VisibleRow Take(int groupId, const UrlText& url) {
        for (size_t at = next_; at < previous_.size() && budget_ > 0; ++at, --budget_) {
            if (previous_[at].url != url) continue;
            VisibleRow row = std::move(previous_[at]);
            next_ = at + 1;
            row.groupId = groupId;
            return row;
        }
        return VisibleRow{groupId, url};
    }

   private:
    std::vector<VisibleRow>& previous_;
    size_t next_ = 0;
    size_t budget_;
};

// A few selected URLs are looked up one by one. A large selection (select
// all) is checked in one merged walk of both sets, which share their order,
// instead of a lookup per selected URL.
void PruneSelection() {
    auto& selected = g_grid.selectedUrls;
    const auto& all = g_app.allUrls;
    if (selected.size() * 32 < all.size()) {
        std::erase_if(selected, [&](const std::wstring& url) { return all.count(url) == 0; });
        return;
    }
    auto known = all.begin();
    for (auto it = selected.begin(); it != selected.end();) {
        while (known != all.end() && *known < *it) ++known;
        if (known != all.end() && *known == *it)
            ++it;
        else
            it = selected.erase(it);
    }
}

// Everything a row list is computed from besides the catalogue itself, which
// is stood for by the number of rebuilds (every catalogue change is followed
// by one) and a few sizes that no change leaves alone. A reminder filter
// depends on the clock as well: its rows are never taken as still current.
struct RowInputs {
    bool valid = false;
    unsigned catalogueRebuilds = 0;
    size_t urls = 0, groups = 0, pins = 0;
    std::wstring key, tag, reminder;
    int sortColumn = -1;
    bool sortAscending = true;

    bool operator==(const RowInputs&) const = default;
};

unsigned g_catalogueRebuilds = 0;
unsigned g_rowSetRevision = 0;

}  // namespace

// What the grid's rows were last built from, kept with the grid state so that
// a fresh grid state starts without it.
struct RowBuildMemo {
    RowInputs builtFrom;
    unsigned generation = 0;  // g_grid.rowsGeneration right after that build
    const void* rowsData = nullptr;
    size_t rowCount = 0;
    // The full row list of the empty search box, kept while a search narrows
    // it: the key that empties the box again (which shows every row) puts it
    // back instead of copying every URL once more.
    std::vector<VisibleRow> unsearchedRows;
    std::map<int, int> unsearchedRowsOfGroup;
    RowInputs unsearchedFrom;
};

namespace {

RowBuildMemo& Memo() {
    if (!g_grid.rowBuildMemo) g_grid.rowBuildMemo = std::make_shared<RowBuildMemo>();
    return *g_grid.rowBuildMemo;
}

RowInputs CurrentInputs(const std::wstring& key) {
    RowInputs inputs;
    inputs.valid = !IsReminderFilterName(g_settings.reminderFilter);
    inputs.catalogueRebuilds = g_catalogueRebuilds;
    inputs.urls = g_app.allUrls.size();
    inputs.groups = g_app.groups.size();
    inputs.pins = g_app.pinnedUrls.size();
    inputs.key = key;
    inputs.tag = g_settings.tagFilter;
    inputs.reminder = g_settings.reminderFilter;
    inputs.sortColumn = g_settings.sortColumn;
    inputs.sortAscending = g_settings.sortAscending;
    return inputs;
}

// The rows on display were built from these inputs and nobody has touched
// them since.
bool RowsAreFrom(const RowInputs& inputs) {
    const RowBuildMemo& memo = Memo();
    return inputs.valid && memo.builtFrom == inputs && memo.generation == g_grid.rowsGeneration &&
           memo.rowsData == g_grid.visibleRows.data() && memo.rowCount == g_grid.visibleRows.size();
}

void ForgetUnsearchedRows() {
    Memo().unsearchedRows.clear();
    Memo().unsearchedRowsOfGroup.clear();
    Memo().unsearchedFrom = RowInputs{};
}

bool GroupCountsAreCurrent() {
    const auto& counts = g_grid.groupCounts;
    return counts.valid && counts.generation == g_grid.rowsGeneration &&
           counts.rowsData == g_grid.visibleRows.data() && counts.rowCount == g_grid.visibleRows.size();
}

// Before a search narrows the full list, the list is put aside whole, with
// its groups' row counts.
void PutAsideUnsearchedRows(const RowInputs& next) {
    if (next.key.empty() || !Memo().builtFrom.key.empty() || !RowsAreFrom(Memo().builtFrom) ||
        !GroupCountsAreCurrent())
        return;
    RowInputs unsearched = next;
    unsearched.key.clear();
    if (!(Memo().builtFrom == unsearched)) return;
    ForgetUnsearchedRows();
    Memo().unsearchedRows = std::move(g_grid.visibleRows);
    g_grid.visibleRows = {};
    Memo().unsearchedRowsOfGroup = g_grid.groupCounts.rowsOfGroup;
    Memo().unsearchedFrom = Memo().builtFrom;
}

bool TakeBackUnsearchedRows(const RowInputs& inputs, std::map<int, int>& rowsOfGroup) {
    if (!inputs.valid || !inputs.key.empty() || !(Memo().unsearchedFrom == inputs)) return false;
    std::swap(g_grid.visibleRows, Memo().unsearchedRows);
    rowsOfGroup = std::move(Memo().unsearchedRowsOfGroup);
    ForgetUnsearchedRows();
    return true;
}

// The group headers show how many rows each group has; the rebuild knows it
// without a walk over the rows.
void KeepRowsOfGroup(std::map<int, int>&& rowsOfGroup) {
    auto& counts = g_grid.groupCounts;
    counts.rowsOfGroup = std::move(rowsOfGroup);
    counts.valid = true;
    counts.generation = g_grid.rowsGeneration;
    counts.rowsData = g_grid.visibleRows.data();
    counts.rowCount = g_grid.visibleRows.size();
}

// After any new row list: the focus stays on the list, deleted URLs leave
// the selection, and the status bar's count of selected rows and the group
// headers' counts are kept.
void FinishRows(const RowInputs& inputs, std::optional<size_t> selectedShown, std::map<int, int>&& rowsOfGroup) {
    RowInputs sameSet = inputs;
    sameSet.sortColumn = Memo().builtFrom.sortColumn;
    sameSet.sortAscending = Memo().builtFrom.sortAscending;
    if (!inputs.valid || !(sameSet == Memo().builtFrom)) ++g_rowSetRevision;
    ++g_grid.rowsGeneration;
    RowBuildMemo& memo = Memo();
    memo.builtFrom = inputs;
    memo.generation = g_grid.rowsGeneration;
    memo.rowsData = g_grid.visibleRows.data();
    memo.rowCount = g_grid.visibleRows.size();
    const int count = static_cast<int>(g_grid.visibleRows.size());
    if (g_grid.focusRow >= count) g_grid.focusRow = count - 1;
    PruneSelection();
    if (selectedShown) KeepSelectedVisibleRows(*selectedShown);
    KeepRowsOfGroup(std::move(rowsOfGroup));
}

}  // namespace

namespace {

void BuildRows(const std::wstring& searchText, bool catalogueChanged) {
    if (catalogueChanged) {
        ++g_catalogueRebuilds;
        MarkRowTextsStale();
        ForgetUnsearchedRows();
    }
    RowFilter filter = CurrentFilter(searchText);
    const RowInputs inputs = CurrentInputs(filter.key);
    // A new window size, or a filter box set to what it already was,
    // changes none of the inputs: the rows stay as they are.
    if (RowsAreFrom(inputs)) {
        PruneSelection();
        return;
    }
    std::map<int, int> rowsOfGroup;
    if (TakeBackUnsearchedRows(inputs, rowsOfGroup)) {
        FinishRows(inputs, std::nullopt, std::move(rowsOfGroup));
        return;
    }
    PutAsideUnsearchedRows(inputs);
    const int sortColumn = g_settings.sortColumn;
    const bool pinsExist = !g_app.pinnedUrls.empty();
    // The cache is built when a search or a title or URL sort would
    // otherwise look up every URL in the maps; one that is still valid is
    // used anyway.
    const bool useCache = !filter.key.empty() || sortColumn == ColumnId::Title ||
                          sortColumn == ColumnId::Url || (!catalogueChanged && g_grid.rowTexts);
    const RowTextCache* cache = useCache ? &CurrentRowTexts() : nullptr;
    filter.cache = cache;
    const bool sortedByCache = cache && (sortColumn == ColumnId::Title || sortColumn == ColumnId::Url);
    // Without the cache, pins are told apart by the identity of the pinned
    // URLs' shared texts rather than an ordered-set lookup per row.
    const UrlSetProbe pins(pinsExist && !cache ? g_app.pinnedUrls : UrlSet{});
    const auto isPinned = [&pins](const RowCandidate& row) {
        return row.texts ? row.texts->pinned : pins.Holds(*row.url);
    };

    std::vector<VisibleRow>& rows = g_grid.visibleRows;
    // The rows are moved aside and the list refilled in its own buffer: the
    // automatic widths know a list they measured by its buffer.
    std::vector<VisibleRow> previous(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    rows.clear();
    RowRecycler recycled(previous);
    // The selected rows are counted as they are placed, while each URL's
    // string is at hand anyway.
    const UrlSetProbe selected(g_grid.selectedUrls);
    size_t selectedShown = 0;
    std::vector<RowCandidate> candidates;
    for (size_t g = 0; g < g_app.groups.size(); ++g) {
        const UrlGroup& group = g_app.groups[g];
        const RowTexts* texts = cache ? cache->entries.data() + cache->groupStart[g] : nullptr;
        candidates.clear();
        if (sortedByCache) {
            // Sorting before filtering keeps the same relative order, and the
            // sorted order is kept from the last sort by this column.
            const size_t first = cache->groupStart[g];
            VisitEntriesSorted(*cache, sortColumn, g_settings.sortAscending, g, [&](uint32_t entry) {
                const size_t i = entry - first;
                if (filter.Passes(group.urls[i], texts + i)) candidates.push_back({&group.urls[i], texts + i});
            });
        } else {
            for (size_t i = 0; i < group.urls.size(); ++i) {
                const RowTexts* own = texts ? texts + i : nullptr;
                if (filter.Passes(group.urls[i], own)) candidates.push_back({&group.urls[i], own});
            }
            // 0 is "#", whose text is the row number: sorting by it keeps the
            // group's own order, like no sort at all.
            if (sortColumn > 0) SortRowsByColumn(candidates, sortColumn, g_settings.sortAscending, cache);
        }
        if (pinsExist) std::stable_partition(candidates.begin(), candidates.end(), isPinned);
        for (const RowCandidate& row : candidates) {
            selectedShown += selected.Holds(*row.url);
            rows.push_back(recycled.Take(group.id, *row.url));
        }
        if (!candidates.empty()) rowsOfGroup[group.id] += static_cast<int>(candidates.size());
    }
    // Pruning only drops URLs no row can show, so the count stands.
    FinishRows(inputs, selectedShown, std::move(rowsOfGroup));
}

}  // namespace

void RebuildVisibleRows() { BuildRows(GetSearchText(), true); }
unsigned RowSetRevision() { return g_rowSetRevision; }
void RebuildVisibleRowsWithSearch(const std::wstring& searchText) { BuildRows(searchText, true); }
void RefilterVisibleRows() { BuildRows(GetSearchText(), false); }
void RefilterVisibleRowsWithSearch(const std::wstring& searchText) { BuildRows(searchText, false); }

bool RowsDependOnTitles() { return g_settings.sortColumn == ColumnId::Title || !GetSearchText().empty(); }

int RowOfUrl(const std::wstring& url) {
    if (url.empty()) return -1;
    const auto& rows = g_grid.visibleRows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].url == url) return static_cast<int>(i);
    return -1;
}
