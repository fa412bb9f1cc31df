#include "model/TextOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

static_assert(sizeof(wchar_t) == 2, "keys pack 16-bit code units");

constexpr size_t kKeyUnits = 8;
// Ranges this short are finished with whole-text comparisons.
constexpr size_t kSmallRange = 16;

struct Entry {
    uint64_t high = 0, low = 0;  // the code units [offset, offset + 8), four in each
    uint32_t index = 0;
};

// Past its end a text reads as unit 0, the smallest: a text that ends sorts
// before any longer one that agrees with it so far. Texts that agree to the
// end of the shorter and differ only by trailing zero units get equal keys,
// and are told apart by their lengths.
void SetKey(Entry& entry, std::wstring_view text, size_t offset) {
    uint64_t part[2] = {0, 0};
    for (size_t i = 0; i < kKeyUnits; ++i) {
        const size_t at = offset + i;
        const uint64_t unit = at < text.size() ? static_cast<uint16_t>(text[at]) : 0;
        part[i / 4] = part[i / 4] << 16 | unit;
    }
    entry.high = part[0];
    entry.low = part[1];
}

bool SameKey(const Entry& a, const Entry& b) { return a.high == b.high && a.low == b.low; }

bool KeyThenIndexLess(const Entry& a, const Entry& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return a.index < b.index;
}

std::wstring_view Tail(std::wstring_view text, size_t offset) {
    return offset < text.size() ? text.substr(offset) : std::wstring_view();
}

// Entries that agree on their first `offset` code units, in index order.
struct Range {
    Entry* first;
    Entry* last;
    size_t offset;
};

}  // namespace

std::vector<size_t> TextOrder(const std::vector<std::wstring_view>& texts) {
    std::vector<size_t> order(texts.size());
    if (texts.size() > UINT32_MAX) {
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a] < texts[b]; });
        return order;
    }
    std::vector<Entry> entries(texts.size());
    for (size_t i = 0; i < entries.size(); ++i) entries[i].index = static_cast<uint32_t>(i);

    std::vector<Range> pending{{entries.data(), entries.data() + entries.size(), 0}};
    while (!pending.empty()) {
        const Range range = pending.back();
        pending.pop_back();
        const size_t count = static_cast<size_t>(range.last - range.first);
        if (count < 2) continue;
        if (count <= kSmallRange) {
            std::sort(range.first, range.last, [&](const Entry& a, const Entry& b) {
                const int c = Tail(texts[a.index], range.offset).compare(Tail(texts[b.index], range.offset));
                return c != 0 ? c < 0 : a.index < b.index;
            });
            continue;
        }
        bool oneKey = true;
        for (Entry* e = range.first; e != range.last; ++e) {
            SetKey(*e, texts[e->index], range.offset);
            oneKey = oneKey && SameKey(*e, *range.first);
        }
        // With one key the range stays in index order, as a sort would leave it.
        if (!oneKey) std::sort(range.first, range.last, KeyThenIndexLess);
        for (Entry* run = range.first; run != range.last;) {
            Entry* end = run + 1;
            size_t longest = texts[run->index].size();
            for (; end != range.last && SameKey(*end, *run); ++end)
                longest = std::max(longest, texts[end->index].size());
            if (end - run > 1) {
                if (longest > range.offset + kKeyUnits)
                    pending.push_back({run, end, range.offset + kKeyUnits});
                else
                    std::stable_sort(run, end, [&](const Entry& a, const Entry& b) {
                        return texts[a.index].size() < texts[b.index].size();
                    });
            }
            run = end;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].index;
    return order;
}
