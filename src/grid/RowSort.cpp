/*
 * Orders a group's row candidates by one column's text, folded so that A-Z sort as a-z.
 * SortRowsByColumn works out each row's key once. It takes Title and URL keys from the row text
 * cache when the rows carry cached texts, and otherwise appends keys into a local string arena. It
 * then stable-sorts views of those keys and writes the rows back. VisitEntriesSorted fills the
 * cache's per-column ascending order on first use and serves descending order by walking that
 * order backwards in runs of equal text.
 */
#include "grid/RowSort.h"

#include <algorithm>
#include <string_view>

#include "grid/Columns.h"
#include "grid/FoldedText.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "settings/Settings.h"

namespace {

// The sort moves these small pairs, a view and a candidate, and never the strings themselves.
struct SortKey {
    std::string_view text;  // folded cell text, in the cache or the local arena
    RowCandidate row;
};

// Offsets are recorded while the arena grows because appending may reallocate it. Views into the
// arena are made only once every key has been appended.
struct KeySpan {
    size_t offset;
    size_t length;
};

template <typename Map>
const typename Map::mapped_type* StoredText(const Map& map, const std::wstring& url) {
    auto it = map.find(url);
    return it == map.end() ? nullptr : &it->second;
}

// A missing entry appends nothing, so its row gets an empty key, which sorts ahead of every
// non-empty key when ascending.
template <typename Text>
void AppendStoredFolded(std::string& arena, const Text* stored) {
    if (stored) AppendFolded(arena, *stored);
}

// The columns whose cell text is a stored text are read in place; the others
// go through GetCellText. Either way the result is the cell text, folded.
void AppendSortText(std::string& arena, const std::wstring& url, int column) {
    switch (column) {
        // A missing or empty title sorts by the URL, matching the text the Title cell shows.
        case ColumnId::Title: {
            const CompactText* title = StoredText(g_app.titles, url);
            if (title && !title->empty())
                AppendFolded(arena, *title);
            else
                AppendFolded(arena, url);
            return;
        }
        case ColumnId::Url:
            AppendFolded(arena, url);
            return;
        case ColumnId::Created:
            AppendStoredFolded(arena, StoredText(g_app.createdAt, url));
            return;
        case ColumnId::Updated:
            AppendStoredFolded(arena, StoredText(g_app.updatedAt, url));
            return;
        case ColumnId::Valid:
            AppendStoredFolded(arena, StoredText(g_app.validationStatus, url));
            return;
        case ColumnId::LastOpened:
            AppendStoredFolded(arena, StoredText(g_app.lastOpenedAt, url));
            return;
        // Other columns are computed through GetCellText with row -1, so no displayed row position
        // enters the key.
        default:
            AppendFolded(arena, GetCellText(url, column, -1));
            return;
    }
}

// Only ASCII A-Z are folded; every other code unit is compared as it is.
inline wchar_t Fold(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

}  // namespace

namespace {

// Any column other than Title reads the URL text.
std::string_view SortText(const RowTextCache& cache, int column, uint32_t entry) {
    const RowTexts& e = cache.entries[entry];
    return column == ColumnId::Title ? cache.Title(e) : cache.Url(e);
}

// The stored order counts as built once its size equals the entry count. Each group is sorted only
// within its own span groupStart[g] to groupStart[g+1], so groupStart holds one more element than
// there are groups.
const std::vector<uint32_t>& EntriesAscending(const RowTextCache& cache, int column) {
    std::vector<uint32_t>& order = column == ColumnId::Title ? cache.byTitle : cache.byUrl;
    if (order.size() == cache.entries.size()) return order;
    order.resize(cache.entries.size());
    for (size_t g = 0; g + 1 < cache.groupStart.size(); ++g)
        SortGroupEntries(cache, column == ColumnId::Title, cache.groupStart[g], cache.groupStart[g + 1], order);
    return order;
}

}  // namespace

void VisitEntriesSorted(const RowTextCache& cache, int column, bool ascending, size_t group,
                        const std::function<void(uint32_t)>& visit) {
    const std::vector<uint32_t>& order = EntriesAscending(cache, column);
    const size_t begin = cache.groupStart[group], end = cache.groupStart[group + 1];
    if (ascending) {
        for (size_t k = begin; k < end; ++k) visit(order[k]);
        return;
    }
    // Take ascending texts a, b1, b2, c. The descending walk visits c, then b1 and b2 in that
    // order, then a. This keeps ties in the order the ascending pass gave them, as a stable
    // descending sort would.
    for (size_t last = end; last > begin;) {
        size_t first = last - 1;
        const std::string_view text = SortText(cache, column, order[first]);
        while (first > begin && SortText(cache, column, order[first - 1]) == text) --first;
        for (size_t k = first; k < last; ++k) visit(order[k]);
        last = first;
    }
}

// For "abc" against "ABCD" the first three characters fold equal, and the shorter string is less,
// so the result is -1.
int CompareFoldedAscii(const std::wstring& a, const std::wstring& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = Fold(a[i]), y = Fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Reads the sort column and direction from the settings on every call and builds both cell texts
// per comparison. Equal texts give false in either direction.
bool CompareCellTexts(const std::wstring& a, const std::wstring& b) {
    int result = CompareFoldedAscii(GetCellText(a, g_settings.sortColumn, -1),
                                    GetCellText(b, g_settings.sortColumn, -1));
    return g_settings.sortAscending ? result < 0 : result > 0;
}

// Decorate, sort, undecorate: computing both cell texts inside every
// comparison costs two map lookups and two strings per comparison, about
// n log n of each; here it is at most n of each, and none for the columns the
// row cache holds. All keys are views, so the sort moves no strings.
void SortRowsByColumn(std::vector<RowCandidate>& rows, int column, bool ascending,
                      const RowTextCache* cache) {
    // Zero or one row is already in order.
    if (rows.size() < 2) return;
    // Whether the first candidate carries cached texts decides the path for all rows.
    const bool cached = cache && (column == ColumnId::Title || column == ColumnId::Url) && rows[0].texts;
    std::string arena;
    std::vector<KeySpan> spans;
    if (!cached) {
        spans.reserve(rows.size());
        for (const RowCandidate& row : rows) {
            size_t offset = arena.size();
            AppendSortText(arena, *row.url, column);
            spans.push_back({offset, arena.size() - offset});
        }
    }
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    const std::string_view all(arena);
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string_view text;
        if (!cached)
            text = all.substr(spans[i].offset, spans[i].length);
        else if (column == ColumnId::Title)
            text = cache->Title(*rows[i].texts);
        else
            text = cache->Url(*rows[i].texts);
        keys.push_back({text, rows[i]});
    }
    // Keys compare as byte strings of folded text. Descending uses > instead of reversing an
    // ascending sort, so equal keys keep their incoming order in both directions.
    if (ascending)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const SortKey& a, const SortKey& b) { return a.text < b.text; });
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [](const SortKey& a, const SortKey& b) { return a.text > b.text; });
    // Only the candidates are copied back; the arena and the key views end with this call.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = keys[i].row;
}
