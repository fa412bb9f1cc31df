#pragma once
// Folded "Title" cell and URL texts and the pin flag of every filed URL, in
// catalogue order, so that a search keystroke or a sort by title or URL needs
// no map lookup per URL. Every RebuildVisibleRows marks it stale; the next
// use brings it up to date with the catalogue by comparing the group lists
// with the URLs it holds and refreshing the URLs noted in UrlTextChanges, so
// a capture, an edit or a delete costs the folding of what changed, not of
// the whole catalogue. RefilterVisibleRows uses it as it is.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/UrlText.h"

struct RowTexts {
    UrlText url;                // the URL as filed, shared with the catalogue
    uint32_t urlOffset = 0;     // its folded text in the arena, in bytes
    uint32_t urlLength : 31 = 0;
    uint32_t pinned : 1 = 0;
    uint32_t titleOffset = 0;   // the "Title" cell: the title, or the URL when it has none
    uint32_t titleLength = 0;   // 0 for none: a title is never empty

    bool TitleIsUrl() const { return titleLength == 0; }
};
// One per filed URL: 24 bytes.
static_assert(sizeof(RowTexts) == 24);

struct RowTextCache {
    // Every folded text (FoldedText.h), side by side: a search reads them
    // in one sweep of memory, where reading each URL from its own heap block
    // would cost two cache misses a URL.
    std::string arena;
    std::vector<RowTexts> entries;   // group by group, each group's URLs in order
    std::vector<size_t> groupStart;  // first entry of each group, then the total
    std::vector<int> groupIds;       // the id of each group
    // Entry indices of every group ordered by folded title and by folded
    // URL, ascending, equal texts in group order: worked out by the first
    // sort by that column (RowSort.h) and kept while the texts stay, so a
    // later click on the same header only walks them.
    mutable std::vector<uint32_t> byTitle, byUrl;
    // The entry of each URL, so that a few new titles are taken in without a
    // walk over every URL: open addressing on the URL's hash, each slot the
    // entry's index + 1, 0 for none. Empty until the first such patch needs it.
    std::vector<uint32_t> entrySlots;
    bool stale = false;              // the catalogue may have changed since
    unsigned notesSeen = 0;          // UrlTextNoteCount when it was last marked
    size_t liveText = 0;             // bytes of the arena still referred to

    std::string_view Url(const RowTexts& e) const {
        return std::string_view(arena).substr(e.urlOffset, e.urlLength);
    }
    std::string_view Title(const RowTexts& e) const {
        return e.TitleIsUrl() ? Url(e) : std::string_view(arena).substr(e.titleOffset, e.titleLength);
    }
};

// A fold of the whole catalogue done by the idle timer a slice at a time:
// at 100,000 URLs a fold in one go keeps the window from answering for
// 100 ms and more. Each slice reads the catalogue as it is then. Every change
// of the catalogue marks the texts stale, which drops a fold under way; a
// title noted meanwhile stays noted and is patched in on the next use, as for
// any kept cache.
struct RowTextFold {
    std::shared_ptr<RowTextCache> cache = std::make_shared<RowTextCache>();
    size_t group = 0;  // the group being folded
    size_t url = 0;    // its next URL
};

// Puts the entries begin..end (one group's) into order[begin..end), ordered
// by folded title (or URL), equal texts in group order.
void SortGroupEntries(const RowTextCache& cache, bool byTitle, size_t begin, size_t end,
                      std::vector<uint32_t>& order);

// The cache for the current catalogue: built when there is none, brought up
// to date when it is stale or texts changed.
const RowTextCache& CurrentRowTexts();
// After a change of the catalogue: the next use brings the cache up to date,
// or, when the change noted nothing in UrlTextChanges, folds it afresh.
void MarkRowTextsStale();
// A cache folded from scratch, for checking a kept one against.
std::shared_ptr<RowTextCache> BuildRowTextsAfresh();
// Drops the cache; while the grid window exists it is built again a moment
// later, when the program is idle, so that the next keystroke in the search
// box does not pay for it.
void DropRowTexts();
// Titles (or pins) were noted as changed and nothing else: a kept cache that
// is otherwise current takes them in now, at the cost of those URLs alone.
// Otherwise they wait, noted, for the next use; a fold under way goes on.
void TakeInNotedTitles();
// Timer on the grid window that builds the dropped cache again: a stale cache
// is patched in one tick; a missing one is folded at most kRowTextsPerSlice
// URLs and about kRowTextsSliceMs per tick, so that no message waits for the
// whole catalogue's fold.
inline constexpr UINT_PTR kRowTextsTimer = 2041;
inline constexpr unsigned kRowTextsDelayMs = 300;
inline constexpr size_t kRowTextsPerSlice = 2048;
inline constexpr double kRowTextsSliceMs = 8;
inline constexpr unsigned kRowTextsSliceGapMs = 10;
void OnRowTextsTimer();
