#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/AppState.h"
#include "model/UrlText.h"
#include "url_text_support.h"

namespace {

TEST(UrlText, EqualTextsShareOneNodeAndTheLastHolderFreesIt) {
    const size_t before = UrlText::HeldTexts();
    {
        UrlText a(std::wstring(L"https://share.example/one"));
        UrlText b(L"https://share.example/one");
        UrlText c = a;
        EXPECT_EQ(UrlText::HeldTexts(), before + 1);
        EXPECT_EQ(a.Shares(), 3u);
        EXPECT_EQ(a.c_str(), b.c_str()) << "both read the same characters";
        b = UrlText(L"https://share.example/two");
        EXPECT_EQ(a.Shares(), 2u);
        EXPECT_EQ(UrlText::HeldTexts(), before + 2);
        UrlText moved = std::move(c);
        EXPECT_TRUE(c.empty());
        EXPECT_EQ(a.Shares(), 2u);
    }
    EXPECT_EQ(UrlText::HeldTexts(), before);
}

TEST(UrlText, IfHeldSharesAHeldTextAndMakesNone) {
    const UrlText held(L"https://held.example/");
    const size_t before = UrlText::HeldTexts();
    const UrlText found = UrlText::IfHeld(L"https://held.example/");
    EXPECT_EQ(found.Identity(), held.Identity());
    EXPECT_EQ(held.Shares(), 2u);
    const UrlText missing = UrlText::IfHeld(L"https://not-held.example/");
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(UrlText::HeldTexts(), before);
    EXPECT_NE(UrlText(L"https://other.example/").Identity(), held.Identity());
}

TEST(UrlText, TheEmptyTextHoldsNothing) {
    const size_t before = UrlText::HeldTexts();
    UrlText none, fromEmpty(std::wstring{});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, fromEmpty);
    EXPECT_EQ(none.str(), L"");
    EXPECT_EQ(none.Shares(), 0u);
    EXPECT_EQ(UrlText::HeldTexts(), before);
}

TEST(UrlText, OrdersAndComparesExactlyAsItsText) {
    // Includes texts that differ past a common start, by case, by length and
    // above the basic plane, where a UTF-16 unit compare decides.
    const std::vector<std::wstring> texts = {
        L"https://a.example/", L"https://a.example/b", L"https://A.example/", L"http://a.example/",
        L"https://\u00e9.example/", L"https://\U0001F600.example/", L"https://\uffff.example/", L"x",
    };
    for (const std::wstring& a : texts)
        for (const std::wstring& b : texts) {
            const UrlText ua(a), ub(b);
            EXPECT_EQ(ua < ub, a < b) << ua << " < " << ub;
            EXPECT_EQ(ua == ub, a == b);
            EXPECT_EQ(ua < b, a < b);
            EXPECT_EQ(a < ub, a < b);
            EXPECT_EQ(ua == b, a == b);
        }
}

TEST(UrlText, KeyedContainersAreSearchedWithPlainText) {
    UrlMap<int> counts;
    counts[std::wstring(L"https://k.example/1")] = 1;
    counts[L"https://k.example/2"] = 2;
    const std::wstring wanted = L"https://k.example/2";
    auto it = counts.find(wanted);
    ASSERT_NE(it, counts.end());
    EXPECT_EQ(it->second, 2);
    EXPECT_TRUE(counts.contains(std::wstring(L"https://k.example/1")));
    EXPECT_FALSE(counts.contains(std::wstring(L"https://k.example/3")));
    std::unordered_map<UrlText, int, UrlTextHash, std::equal_to<>> rows;
    rows.emplace(UrlText(wanted), 7);
    auto row = rows.find(wanted);
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->second, 7);
    EXPECT_EQ(rows.find(std::wstring(L"https://k.example/1")), rows.end());
}

// Room made for a load is room for that many texts in all: asking for no
// more than are held grows nothing, asking for more grows the table once so
// that holding them grows it no further, and every text is still found.
TEST(UrlText, RoomMadeForTextsCountsThoseHeldAlready) {
    std::vector<UrlText> held;
    for (int i = 0; i < 1000; ++i) held.emplace_back(L"https://room.example/" + std::to_wstring(i));
    const size_t slots = UrlText::TableSlots();
    UrlText::ReserveHeld(UrlText::HeldTexts());
    EXPECT_EQ(UrlText::TableSlots(), slots);

    const size_t total = UrlText::HeldTexts() + 50000;
    UrlText::ReserveHeld(total);
    const size_t reserved = UrlText::TableSlots();
    EXPECT_GE(reserved * 3, total * 4);
    for (int i = 0; i < 50000; ++i) held.emplace_back(L"https://more.example/" + std::to_wstring(i));
    EXPECT_EQ(UrlText::TableSlots(), reserved);
    for (const UrlText& url : held) {
        const UrlText again(url.str());
        EXPECT_EQ(again.Shares(), 2u) << again;
        if (again.Shares() != 2u) break;
    }
}

// Many texts made and dropped in a shuffled order: every text still held is
// found again (a lookup shares its node instead of making a second), and the
// table ends holding exactly what is held.
TEST(UrlText, EveryHeldTextIsFoundAfterManyAreDropped) {
    const size_t before = UrlText::HeldTexts();
    std::vector<UrlText> held;
    for (int i = 0; i < 20000; ++i) held.emplace_back(L"https://drop.example/" + std::to_wstring(i * 7919 % 100003));
    std::mt19937 random(12);
    std::shuffle(held.begin(), held.end(), random);
    held.resize(held.size() / 3);
    EXPECT_EQ(UrlText::HeldTexts(), before + held.size());
    for (const UrlText& url : held) {
        const UrlText again(url.str());
        EXPECT_EQ(again.Shares(), 2u) << again;
        if (again.Shares() != 2u) break;
    }
    held.clear();
    EXPECT_EQ(UrlText::HeldTexts(), before);
}

// A copy of the catalogue (what an undo step keeps) shares the URL texts
// instead of copying them.
TEST(UrlText, ACopyOfTheCatalogueSharesItsUrls) {
    ClearCatalogue();
    const int group = DefaultGroupId();
    ASSERT_TRUE(AddUrlToGroup(group, L"https://copy.example/page"));
    EditCatalogue().titles[L"https://copy.example/page"] = L"Page";
    const size_t held = UrlText::HeldTexts();
    const AppState copy = g_app;
    EXPECT_EQ(UrlText::HeldTexts(), held);
    const UrlText& inSet = *copy.allUrls.begin();
    EXPECT_EQ(inSet.c_str(), copy.titles.begin()->first.c_str());
    EXPECT_EQ(inSet.c_str(), FindGroupById(group)->urls.front().c_str());
    ClearCatalogue();
}

// The per-URL containers take their nodes from the node pool: a freed node
// is the next one given out, no two live nodes overlap, and every node is
// aligned for the pointers and numbers it holds.
TEST(NodePool, FreedNodesAreGivenOutAgainAndLiveOnesNeverOverlap) {
    struct Payload {
        void* pointers[4];
        uint64_t number;
    };
    NodeAllocator<Payload> nodes;
    std::vector<Payload*> live;
    for (int i = 0; i < 5000; ++i) live.push_back(nodes.allocate(1));  // more than one 64 KB block
    std::vector<Payload*> sorted = live;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        ASSERT_GE(reinterpret_cast<char*>(sorted[i + 1]) - reinterpret_cast<char*>(sorted[i]),
                  static_cast<ptrdiff_t>(sizeof(Payload)));
    for (Payload* p : live) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(Payload), 0u);
    Payload* freed = live[1234];
    nodes.deallocate(freed, 1);
    EXPECT_EQ(nodes.allocate(1), freed);
    for (Payload* p : live) nodes.deallocate(p, 1);

    // A container that is filled, emptied and filled again keeps its items.
    UrlMap<int> counts;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) counts[UrlText(L"https://pool.example/" + std::to_wstring(i))] = i + round;
        ASSERT_EQ(counts.size(), 3000u);
        EXPECT_EQ(counts.find(L"https://pool.example/2999")->second, 2999 + round);
        if (round < 2) counts.clear();
    }
}

}  // namespace
