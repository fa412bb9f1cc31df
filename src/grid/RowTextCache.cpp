#include "grid/RowTextCache.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "grid/FoldedText.h"
#include "grid/GridState.h"
#include "grid/UrlIndex.h"
#include "grid/UrlSetProbe.h"
#include "model/AppState.h"
#include "model/UrlTextChanges.h"

namespace {

// Where the folded text went in the arena, and its length in bytes.
template <class Text>
std::pair<uint32_t, uint32_t> AppendToArena(std::string& arena, const Text& text) {
    const size_t start = arena.size();
    AppendFolded(arena, text);
    return {static_cast<uint32_t>(start), static_cast<uint32_t>(arena.size() - start)};
}

RowTexts AppendEntry(RowTextCache& cache, const UrlText& url, const CompactText* title, bool pinned) {
    RowTexts e;
    e.url = url;
    const auto [urlOffset, urlLength] = AppendToArena(cache.arena, url.view());
    e.urlOffset = urlOffset;
    e.urlLength = urlLength;
    if (title) std::tie(e.titleOffset, e.titleLength) = AppendToArena(cache.arena, *title);
    e.pinned = pinned;
    return e;
}

// Text nobody refers to any more outweighs the text in use.
bool MostlyDeadText(const RowTextCache& cache) {
    return cache.arena.size() > 2 * cache.liveText + 4096;
}

size_t EntrySlotCount(size_t entries) {
    size_t capacity = 16;
    while (capacity < 2 * entries) capacity *= 2;
    return capacity;
}

void IndexEntry(RowTextCache& cache, uint32_t entry) {
    const size_t mask = cache.entrySlots.size() - 1;
    size_t i = HashUrlText(cache.entries[entry].url.view()) & mask;
    while (cache.entrySlots[i]) i = (i + 1) & mask;
    cache.entrySlots[i] = entry + 1;
}

void IndexAllEntries(RowTextCache& cache) {
    cache.entrySlots.assign(EntrySlotCount(cache.entries.size()), 0);
    for (size_t e = 0; e < cache.entries.size(); ++e) IndexEntry(cache, static_cast<uint32_t>(e));
}

// The entry of a filed URL; -1 for a URL the cache does not hold.
ptrdiff_t FindEntry(const RowTextCache& cache, const std::wstring& url) {
    const size_t mask = cache.entrySlots.size() - 1;
    for (size_t i = HashUrlText(url) & mask; cache.entrySlots[i]; i = (i + 1) & mask) {
        const uint32_t entry = cache.entrySlots[i] - 1;
        if (cache.entries[entry].url == url) return entry;
    }
    return -1;
}

// The arena bytes an entry refers to.
size_t TextOf(const RowTexts& e) { return e.urlLength + e.titleLength; }

std::shared_ptr<RowTextCache> Build() {
    TakeUrlTextChanges();  // everything is read afresh
    auto cache = std::make_shared<RowTextCache>();
    const UrlIndex titles(g_app.titles,
                          [](const auto& entry) { return entry.second.empty() ? nullptr : &entry.second; });
    const UrlSetProbe pins(g_app.pinnedUrls);
    // Titles are looked up first so that the folded texts can go into an
    // arena of about the right size (the size of the ASCII they mostly are),
    // not one that is copied while it doubles.
    size_t total = 0, length = 0;
    for (const UrlGroup& group : g_app.groups) total += group.urls.size();
    std::vector<const CompactText*> titleOf;
    titleOf.reserve(total);
    for (const UrlGroup& group : g_app.groups) {
        for (const UrlText& url : group.urls) {
            const CompactText* title = titles.Find(url);
            titleOf.push_back(title);
            length += url.size() + (title ? title->size() : 0);
        }
    }
    cache->arena.reserve(length);
    cache->entries.reserve(total);
    cache->groupStart.reserve(g_app.groups.size() + 1);
    size_t n = 0;
    for (const UrlGroup& group : g_app.groups) {
        cache->groupStart.push_back(cache->entries.size());
        cache->groupIds.push_back(group.id);
        for (const UrlText& url : group.urls)
            cache->entries.push_back(AppendEntry(*cache, url, titleOf[n++], pins.Holds(url)));
    }
    cache->groupStart.push_back(cache->entries.size());
    cache->liveText = cache->arena.size();
    cache->notesSeen = UrlTextNoteCount();
    return cache;
}

// Equal texts share their node, so this is one pointer compare.
bool SameUrl(const RowTexts& e, const UrlText& url) { return e.url == url; }

// A URL folded afresh: its title and pin looked up one by one, which is what
// a patch does for the few URLs that changed.
RowTexts FreshEntry(RowTextCache& cache, const UrlText& url) {
    auto title = g_app.titles.find(url);
    const CompactText* text = title == g_app.titles.end() || title->second.empty() ? nullptr : &title->second;
    return AppendEntry(cache, url, text, g_app.pinnedUrls.count(url) != 0);
}

}  // namespace

void SortGroupEntries(const RowTextCache& cache, bool byTitle, size_t begin, size_t end,
                      std::vector<uint32_t>& order) {
    // The texts are taken once, next to their entries, so that the sort
    // compares views without going through the entries.
    std::vector<std::pair<std::string_view, uint32_t>> keys;
    keys.reserve(end - begin);
    for (size_t e = begin; e < end; ++e) {
        const RowTexts& texts = cache.entries[e];
        keys.emplace_back(byTitle ? cache.Title(texts) : cache.Url(texts), static_cast<uint32_t>(e));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < keys.size(); ++k) order[begin + k] = keys[k].second;
}

namespace {

// Brings a stale cache up to date with the catalogue. Within each group the
// URLs that are still in their places (the common start and end of the old
// and the new list, compared by text) keep their entries unless their title
// or pin was noted as changed; the URLs in between (new, moved, renamed) are
// folded afresh, their texts appended to the arenas. False when a fresh
// build is the better answer: every text changed, or the arenas hold more
// text nobody refers to than text in use.
bool Patch(RowTextCache& cache) {
    const UrlTextChanges changes = TakeUrlTextChanges();
    if (changes.all) return false;
    const UrlSetProbe changed(changes.urls);
    std::unordered_map<int, size_t> oldGroups;
    for (size_t g = 0; g < cache.groupIds.size(); ++g) oldGroups.emplace(cache.groupIds[g], g);

    std::vector<RowTexts> entries;
    std::vector<size_t> starts;
    std::vector<int> ids;
    size_t total = 0;
    for (const UrlGroup& group : g_app.groups) total += group.urls.size();
    entries.reserve(total);
    starts.reserve(g_app.groups.size() + 1);
    ids.reserve(g_app.groups.size());
    // A group whose entries all stay as they were keeps its sorted orders,
    // moved to where its entries now start: -1 for a group that changed.
    std::vector<ptrdiff_t> unchangedFrom;
    unchangedFrom.reserve(g_app.groups.size());
    bool groupChanged = false;
    // An entry kept is moved, not copied: a copy would touch its URL's
    // shared count, a cache miss per URL of the catalogue.
    const auto keep = [&](RowTexts& e, const UrlText& url) {
        if (!changed.Holds(url)) {
            entries.push_back(std::move(e));
            return;
        }
        entries.push_back(FreshEntry(cache, url));
        groupChanged = true;
    };
    for (const UrlGroup& group : g_app.groups) {
        starts.push_back(entries.size());
        ids.push_back(group.id);
        size_t begin = 0, end = 0;
        bool known = false;
        if (auto old = oldGroups.find(group.id); old != oldGroups.end()) {
            begin = cache.groupStart[old->second];
            end = cache.groupStart[old->second + 1];
            known = true;
        }
        const std::vector<UrlText>& urls = group.urls;
        const size_t now = urls.size(), before = end - begin;
        size_t head = 0, tail = 0;
        while (head < now && head < before && SameUrl(cache.entries[begin + head], urls[head])) ++head;
        while (tail < now - head && tail < before - head &&
               SameUrl(cache.entries[end - 1 - tail], urls[now - 1 - tail]))
            ++tail;
        groupChanged = !known || head < now || now != before;
        for (size_t i = 0; i < head; ++i) keep(cache.entries[begin + i], urls[i]);
        for (size_t i = head; i < now - tail; ++i) entries.push_back(FreshEntry(cache, urls[i]));
        for (size_t k = tail; k > 0; --k) keep(cache.entries[end - k], urls[now - k]);
        unchangedFrom.push_back(groupChanged ? -1 : static_cast<ptrdiff_t>(begin));
    }
    starts.push_back(entries.size());

    size_t live = 0;
    for (const RowTexts& e : entries) live += TextOf(e);
    const size_t oldCount = cache.entries.size();
    cache.entries = std::move(entries);
    // Only the groups that changed are sorted again.
    for (std::vector<uint32_t>* order : {&cache.byTitle, &cache.byUrl}) {
        if (order->size() != oldCount) {
            order->clear();
            continue;
        }
        std::vector<uint32_t> kept(cache.entries.size());
        for (size_t g = 0; g < unchangedFrom.size(); ++g) {
            if (unchangedFrom[g] < 0) {
                SortGroupEntries(cache, order == &cache.byTitle, starts[g], starts[g + 1], kept);
                continue;
            }
            const auto shift = static_cast<int64_t>(starts[g]) - unchangedFrom[g];
            for (size_t k = 0; k < starts[g + 1] - starts[g]; ++k)
                kept[starts[g] + k] = static_cast<uint32_t>((*order)[unchangedFrom[g] + k] + shift);
        }
        *order = std::move(kept);
    }
    cache.groupStart = std::move(starts);
    cache.groupIds = std::move(ids);
    // Built again by the next patch of titles that needs it, not by every
    // capture's patch.
    cache.entrySlots.clear();
    cache.liveText = live;
    return !MostlyDeadText(cache);
}

// A cache that does not fit the groups' sizes would index past a group's
// list; it is never used, whoever forgot to mark it stale.
bool FitsCatalogue(const RowTextCache& cache) {
    const auto& groups = g_app.groups;
    if (cache.groupStart.size() != groups.size() + 1) return false;
    for (size_t g = 0; g < groups.size(); ++g)
        if (cache.groupStart[g + 1] - cache.groupStart[g] != groups[g].urls.size()) return false;
    return true;
}

// The entry of a URL whose title or pin alone changed, its URL texts kept
// and its title folded again.
RowTexts RefreshedEntry(RowTextCache& cache, const RowTexts& old, const std::wstring& url) {
    RowTexts e = old;
    e.titleOffset = 0;
    e.titleLength = 0;
    auto title = g_app.titles.find(url);
    if (title != g_app.titles.end() && !title->second.empty())
        std::tie(e.titleOffset, e.titleLength) = AppendToArena(cache.arena, title->second);
    e.pinned = g_app.pinnedUrls.count(url) != 0;
    return e;
}

// Takes in the noted URLs of a cache that is otherwise current, one lookup
// each. False, with nothing changed, when that is not enough: the catalogue
// changed shape, everything was noted, or a noted URL is not among the
// entries (it came, went or was renamed).
bool PatchNotedOnly(RowTextCache& cache) {
    if (cache.stale || !FitsCatalogue(cache)) return false;
    const UrlTextChanges& changes = PendingUrlTextChanges();
    if (changes.all) return false;
    // Nothing noted: nothing to look up, and no index of the entries is built for it.
    if (changes.urls.empty()) return true;
    if (cache.entrySlots.empty()) IndexAllEntries(cache);
    std::vector<uint32_t> found;
    std::set<size_t> groups;
    found.reserve(changes.urls.size());
    for (const std::wstring& url : changes.urls) {
        const ptrdiff_t entry = FindEntry(cache, url);
        if (entry < 0) return false;
        // The URL must still be where its entry says: a move is a change of
        // shape, which only the walk takes in.
        const size_t g = std::upper_bound(cache.groupStart.begin(), cache.groupStart.end(), size_t(entry)) -
                         cache.groupStart.begin() - 1;
        if (g_app.groups[g].urls[entry - cache.groupStart[g]] != url) return false;
        found.push_back(static_cast<uint32_t>(entry));
        groups.insert(g);
    }
    size_t n = 0;
    for (const std::wstring& url : changes.urls) {
        RowTexts& e = cache.entries[found[n++]];
        cache.liveText -= TextOf(e);
        e = RefreshedEntry(cache, e, url);
        cache.liveText += TextOf(e);
    }
    // The sorted titles of the groups that hold them are sorted again.
    if (cache.byTitle.size() == cache.entries.size()) {
        for (size_t g : groups)
            SortGroupEntries(cache, true, cache.groupStart[g], cache.groupStart[g + 1], cache.byTitle);
    } else {
        cache.byTitle.clear();
    }
    TakeUrlTextChanges();
    return true;
}

// Brings the kept cache up to date when a patch can; false, with the cache
// dropped, when only a fold of the whole catalogue will do.
bool PatchKept() {
    auto& cache = g_grid.rowTexts;
    if (cache && PatchNotedOnly(*cache) && !MostlyDeadText(*cache)) return true;
    if (cache && (cache->stale || UrlTextChangesPending() || !FitsCatalogue(*cache) || MostlyDeadText(*cache))) {
        if (Patch(*cache))
            cache->stale = false;
        else
            cache.reset();
    }
    return cache != nullptr;
}

}  // namespace

namespace {

std::shared_ptr<RowTextFold> StartFold() {
    TakeUrlTextChanges();  // everything is read afresh
    auto fold = std::make_shared<RowTextFold>();
    RowTextCache& cache = *fold->cache;
    size_t total = 0;
    for (const UrlGroup& group : g_app.groups) total += group.urls.size();
    cache.entries.reserve(total);
    cache.groupStart.reserve(g_app.groups.size() + 1);
    cache.groupIds.reserve(g_app.groups.size());
    return fold;
}

// The groups folded so far are still the catalogue's, as far as their ids
// and sizes tell; a change that marked nothing stale is not folded over.
bool FoldStillFits(const RowTextFold& fold) {
    const RowTextCache& cache = *fold.cache;
    const auto& groups = g_app.groups;
    const size_t started = cache.groupIds.size();  // fold.group, or one more while that group is under way
    if (started > groups.size() || (started != fold.group && started != fold.group + 1)) return false;
    for (size_t g = 0; g < started; ++g) {
        if (cache.groupIds[g] != groups[g].id) return false;
        const size_t end = g + 1 < started ? cache.groupStart[g + 1] : cache.entries.size();
        if (g < fold.group && end - cache.groupStart[g] != groups[g].urls.size()) return false;
    }
    return started == fold.group || fold.url <= groups[fold.group].urls.size();
}

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Folds up to `limit` more URLs, and stops sooner when `budgetMs` is spent
// (a lookup costs several times more on a busy machine). Each title and pin
// is looked up on its own: a hash index over the titles would point into a
// map that may change between slices. True when the cache is whole: it then
// equals what Build gives.
bool AdvanceFold(RowTextFold& fold, size_t limit, double budgetMs) {
    RowTextCache& cache = *fold.cache;
    const auto& groups = g_app.groups;
    const double start = NowMs();
    size_t done = 0;
    while (fold.group < groups.size()) {
        const UrlGroup& group = groups[fold.group];
        if (cache.groupIds.size() == fold.group) {
            cache.groupStart.push_back(cache.entries.size());
            cache.groupIds.push_back(group.id);
        }
        for (; fold.url < group.urls.size(); ++fold.url) {
            if (done == limit || (done % 64 == 63 && NowMs() - start > budgetMs)) return false;
            ++done;
            cache.entries.push_back(FreshEntry(cache, group.urls[fold.url]));
            cache.liveText += TextOf(cache.entries.back());
        }
        ++fold.group;
        fold.url = 0;
    }
    cache.groupStart.push_back(cache.entries.size());
    cache.notesSeen = UrlTextNoteCount();
    // The arena grew by doubling, not knowing the titles ahead: up to half
    // of it would stay unused for as long as the texts are kept.
    cache.arena.shrink_to_fit();
    return true;
}

void ArmRowTextsTimer(unsigned delayMs) {
    if (g_gridWindow && IsWindow(g_gridWindow)) SetTimer(g_gridWindow, kRowTextsTimer, delayMs, nullptr);
}

}  // namespace

const RowTextCache& CurrentRowTexts() {
    auto& cache = g_grid.rowTexts;
    if (PatchKept()) return *cache;
    // Asked for now (a keystroke soon after the start): a fold under way
    // that still fits the catalogue is finished, which folds only the URLs
    // it has not reached; titles noted meanwhile are then taken in as for
    // any kept cache.
    auto& fold = g_grid.rowTextFold;
    if (fold && FoldStillFits(*fold) &&
        AdvanceFold(*fold, SIZE_MAX, std::numeric_limits<double>::infinity())) {
        cache = std::move(fold->cache);
        fold.reset();
        if (PatchKept()) return *cache;
    }
    fold.reset();
    cache = Build();
    return *cache;
}

std::shared_ptr<RowTextCache> BuildRowTextsAfresh() {
    // A check must not take the noted changes away from the kept cache.
    const bool pending = UrlTextChangesPending();
    UrlTextChanges changes = TakeUrlTextChanges();
    auto cache = Build();
    if (pending) {
        if (changes.all) NoteAllUrlTextsChanged();
        for (const std::wstring& url : changes.urls) NoteUrlTextChanged(url);
    }
    return cache;
}

// A change that noted nothing (a title written straight into the
// catalogue) could have changed any text: only noted changes are patched.
void MarkRowTextsStale() {
    g_grid.rowTextFold.reset();
    if (auto& cache = g_grid.rowTexts) {
        if (cache->notesSeen == UrlTextNoteCount()) {
            cache.reset();
        } else {
            cache->stale = true;
            cache->notesSeen = UrlTextNoteCount();
        }
    }
    // A burst of changes (a capture of many addresses, an undo) resets the
    // timer each time, so the cache is brought up to date once after the
    // last of them, while the program is idle.
    ArmRowTextsTimer(kRowTextsDelayMs);
}

void DropRowTexts() {
    g_grid.rowTexts.reset();
    g_grid.rowTextFold.reset();
    ArmRowTextsTimer(kRowTextsDelayMs);
}

// A patch that must walk every URL waits for the idle timer.
void TakeInNotedTitles() {
    auto& cache = g_grid.rowTexts;
    if (cache && !(PatchNotedOnly(*cache) && !MostlyDeadText(*cache))) ArmRowTextsTimer(kRowTextsDelayMs);
}

// A kept cache is patched at once (a walk of the URLs without folding them);
// a missing one is folded a slice per tick, the window answering in between.
void OnRowTextsTimer() {
    auto& fold = g_grid.rowTextFold;
    if (PatchKept()) {
        fold.reset();
    } else {
        if (!fold || !FoldStillFits(*fold)) fold = StartFold();
        if (AdvanceFold(*fold, kRowTextsPerSlice, kRowTextsSliceMs)) {
            g_grid.rowTexts = std::move(fold->cache);
            fold.reset();
        }
    }
    if (fold)
        ArmRowTextsTimer(kRowTextsSliceGapMs);
    else if (g_gridWindow)
        KillTimer(g_gridWindow, kRowTextsTimer);
}
