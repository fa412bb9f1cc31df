// Where the memory of a loaded catalogue goes. The resident size of the
// process is read before the main window starts and once its start-up idle
// work is over; each large structure is then counted by walking it: what its
// containers and strings hold on the heap, as libstdc++ lays them out, each
// block rounded to 16 bytes with 16 bytes of heap overhead. (Measuring a copy
// instead is thrown off by the freed memory the heap already holds.)
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Benchmarks.h"
#include "grid/GridState.h"
#include "grid/RowTextCache.h"
#include "model/AppState.h"
#include "storage/StoredRows.h"

namespace {

double ResidentMb() {
    // The resident size: Wine leaves the private-bytes counter at 0.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

size_t Block(size_t bytes) { return bytes ? (bytes + 15) / 16 * 16 + 16 : 0; }

// What a value holds on the heap beyond its own object.
size_t Held(const std::wstring& text) { return text.capacity() > 7 ? Block((text.capacity() + 1) * 2) : 0; }
size_t Held(const std::string& text) { return text.capacity() > 15 ? Block(text.capacity() + 1) : 0; }
// Short ASCII is kept inside the value, longer ASCII in a block of a byte a
// character, anything else as a std::wstring of its own.
size_t Held(const CompactText& text) {
    if (const std::wstring* wide = text.WideText()) return Block(sizeof(std::wstring)) + Held(*wide);
    return text.OnHeap() ? Block(text.size()) : 0;
}
// A URL's text is counted once, with the shared texts, not per holder.
size_t Held(const UrlText&) { return 0; }
template <class T>
size_t Held(const T&) requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, RowTexts> {
    return 0;
}
size_t Held(const StoredUrlRow& row);
size_t Held(const StoredRows::Links& links);
size_t Held(const UrlGroup& group);
size_t Held(const VisibleRow& row);
template <class T>
size_t Held(const std::optional<T>& value);
template <class T>
size_t Held(const std::vector<T>& items);
template <class T, class C, class A>
size_t Held(const std::set<T, C, A>& items);
template <class K, class V, class C, class A>
size_t Held(const std::map<K, V, C, A>& items);
template <class K, class V, class H, class E, class A>
size_t Held(const std::unordered_map<K, V, H, E, A>& items);

template <class T>
size_t Held(const std::optional<T>& value) {
    return value ? Held(*value) : 0;
}
template <class T>
size_t Held(const std::vector<T>& items) {
    size_t n = Block(items.capacity() * sizeof(T));
    for (const T& item : items) n += Held(item);
    return n;
}
// A node of `bytes`: a heap block of its own, or, from the node pool, its
// size rounded to 8 bytes and nothing more.
template <class A>
size_t Node(size_t bytes) {
    if constexpr (std::is_same_v<A, NodeAllocator<typename A::value_type>>)
        return node_pool_detail::RoundedNodeSize(bytes);
    else
        return Block(bytes);
}
template <class T, class C, class A>
size_t Held(const std::set<T, C, A>& items) {
    size_t n = 0;
    for (const T& item : items) n += Node<A>(32 + sizeof(T)) + Held(item);
    return n;
}
template <class K, class V, class C, class A>
size_t Held(const std::map<K, V, C, A>& items) {
    size_t n = 0;
    for (const auto& [key, value] : items)
        n += Node<A>(32 + sizeof(std::pair<const K, V>)) + Held(key) + Held(value);
    return n;
}
template <class K, class V, class H, class E, class A>
size_t Held(const std::unordered_map<K, V, H, E, A>& items) {
    // A node: the next pointer, the pair and, for string keys, the cached
    // hash (a UrlText keeps its own).
    const size_t link = std::is_same_v<K, UrlText> ? 8 : 16;
    size_t n = Block(items.bucket_count() * sizeof(void*));
    for (const auto& [key, value] : items)
        n += Node<A>(link + sizeof(std::pair<const K, V>)) + Held(key) + Held(value);
    return n;
}
size_t Held(const StoredUrlRow&) { return 0; }  // digests only, inside the node
size_t Held(const StoredRows::Links& links) { return Held(links.tagIds); }
size_t Held(const UrlGroup& group) { return Held(group.name) + Held(group.urls); }
size_t Held(const VisibleRow& row) { return Held(row.url); }

void Row(std::vector<BenchResult>& results, const std::string& what, int size, double mb) {
    char note[64];
    snprintf(note, sizeof note, "%.1f MB, %.0f bytes per URL", mb, size ? mb * 1024 * 1024 / size : 0.0);
    results.push_back({"memory: " + what, size, 1, NAN, NAN, note});
}

double Mb(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

void BenchMemory(const BenchFiles& files, int size, std::vector<BenchResult>& results) {
    PrepareMainWindowClass();
    CopyFresh(files.ForSize(size), files.Work());
    ResetProcessState(files.Work());
    const double before = ResidentMb();
    if (!StartMainWindow()) {
        results.push_back({"memory", size, 0, NAN, NAN, "main window did not start"});
        return;
    }
    PumpFor(3000);  // the folded texts are built while idle
    Row(results, "resident growth, main window started", size, ResidentMb() - before);

    const AppState& app = g_app;
    const std::pair<const char*, size_t> model[] = {
        {"groups and their URL lists", Held(app.groups)},
        {"allUrls", Held(app.allUrls)},
        {"titles", Held(app.titles)},
        {"createdAt", Held(app.createdAt)},
        {"updatedAt", Held(app.updatedAt)},
        {"validationStatus", Held(app.validationStatus)},
        {"openCounts", Held(app.openCounts)},
        {"lastOpenedAt", Held(app.lastOpenedAt)},
        {"pinnedUrls", Held(app.pinnedUrls)},
        {"reminderDates", Held(app.reminderDates)},
        {"reminder actions and repeats", Held(app.reminderActions) + Held(app.reminderRepeats)},
        {"urlTags", Held(app.urlTags)},
    };
    size_t modelTotal = 0;
    for (const auto& [name, bytes] : model) {
        Row(results, std::string("catalogue, ") + name, size, Mb(bytes));
        modelTotal += bytes;
    }
    size_t shared = UrlText::TableSlots() * sizeof(void*);
    for (const UrlText& url : app.allUrls)
        shared += node_pool_detail::RoundedNodeSize(UrlText::kNodeBytes) + Held(url.str());
    Row(results, "shared URL texts (one per URL, with the table that finds them)", size, Mb(shared));
    modelTotal += shared;
    Row(results, "catalogue, all of it", size, Mb(modelTotal));
    Row(results, "stored rows kept for saves", size, Mb(Held(g_storedRows.urls) + Held(g_storedRows.tagLinks)));
    Row(results, "grid rows", size, Mb(Held(g_grid.visibleRows) + Held(g_grid.selectedUrls)));
    if (const RowTextCache* texts = g_grid.rowTexts.get())
        Row(results, "folded search texts", size,
            Mb(Held(texts->arena) + Held(texts->entries) + Held(texts->groupStart) +
               Held(texts->byTitle) + Held(texts->byUrl) + Held(texts->entrySlots)));
    CloseMainWindow();
}
