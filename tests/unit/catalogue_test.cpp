/*
 * Exercises the in-memory catalogue reached through EditCatalogue(): the timestamp text, creating,
 * finding and renaming groups, filing URLs, clearing, and filing many URLs in one call. Every test
 * runs on a freshly reset global AppState, so group ids start at 1 in each. The last test runs the
 * same filings twice from one prepared state, singly and as a batch, and compares the catalogues
 * and the URLs announced through g_catalogueViews.urlFiled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "url_text_support.h"

namespace {

// Resetting both before and after keeps one test's groups, URLs and id counter out of the next,
// which the id values asserted below rely on.
class CatalogueTest : public testing::Test {
protected:
    void SetUp() override { EditCatalogue() = AppState{}; }
    void TearDown() override { EditCatalogue() = AppState{}; }
};

}  // namespace

TEST_F(CatalogueTest, TimestampHasTheFixedLayout) {
    // The layout checked is that of text like 2020-01-01 00:00:00, the form the tests below write
    // by hand: 19 characters with separators at 4, 7, 10, 13 and 16.
    std::wstring t = NowTimestamp();
    ASSERT_EQ(t.size(), 19u);
    for (size_t i : {4u, 7u}) EXPECT_EQ(t[i], L'-');
    EXPECT_EQ(t[10], L' ');
    for (size_t i : {13u, 16u}) EXPECT_EQ(t[i], L':');
}

TEST_F(CatalogueTest, CreateGroupRefusesEmptyAndCaseDuplicateNames) {
    EXPECT_EQ(CreateGroup(L"Work"), 1);
    EXPECT_EQ(CreateGroup(L"work"), -1);
    EXPECT_EQ(CreateGroup(L""), -1);
    // The two refused names used no id: only Work took one, so the counter stands at 2 and Play
    // gets it.
    EXPECT_EQ(EditCatalogue().nextGroupId, 2);
    EXPECT_EQ(CreateGroup(L"Play"), 2);
    EXPECT_FALSE(EditCatalogue().groupUpdatedAt.count(L"Play"));  // creation does not stamp
}

TEST_F(CatalogueTest, DefaultGroupIsFoundOrAppended) {
    CreateGroup(L"Work");
    // With no default group present the first call appends Uncategorized after Work; later calls
    // find it by name, ignoring letter case, instead of adding another.
    int id = DefaultGroupId();
    EXPECT_EQ(EditCatalogue().groups.back().name, L"Uncategorized");
    EXPECT_EQ(DefaultGroupId(), id);
    EditCatalogue().groups.back().name = L"uncategorized";
    EXPECT_EQ(DefaultGroupId(), id);  // case-insensitive
    EXPECT_EQ(FindOrCreateGroup(L""), id);
    EXPECT_EQ(FindOrCreateGroup(L"WORK"), 1);
    int news = FindOrCreateGroup(L"News");
    EXPECT_EQ(FindGroupById(news)->name, L"News");
}

TEST_F(CatalogueTest, FindOrCreateGroupWithEmptyNameCreatesDefaultWhenMissing) {
    int id = FindOrCreateGroup(L"");
    ASSERT_EQ(EditCatalogue().groups.size(), 1u);
    EXPECT_EQ(EditCatalogue().groups[0].id, id);
    EXPECT_EQ(EditCatalogue().groups[0].name, L"Uncategorized");
}

TEST_F(CatalogueTest, RenameGroupRules) {
    int work = CreateGroup(L"Work");
    CreateGroup(L"Play");
    // A stamp under the old name, so the rename can be seen to drop that key and write a fresh
    // 19-character one under the new name.
    EditCatalogue().groupUpdatedAt[L"Work"] = L"2020-01-01 00:00:00";
    EXPECT_FALSE(RenameGroup(work, L"WORK"));  // own name in other case
    EXPECT_FALSE(RenameGroup(work, L"play"));
    EXPECT_FALSE(RenameGroup(work, L""));
    EXPECT_FALSE(RenameGroup(99, L"Fresh"));
    EXPECT_EQ(FindGroupById(work)->name, L"Work");
    EXPECT_TRUE(RenameGroup(work, L"Job"));
    EXPECT_EQ(FindGroupById(work)->name, L"Job");
    EXPECT_FALSE(EditCatalogue().groupUpdatedAt.count(L"Work"));
    EXPECT_EQ(EditCatalogue().groupUpdatedAt[L"Job"].size(), 19u);
}

TEST_F(CatalogueTest, AddUrlToGroupKeepsUrlsUniqueAndCaseSensitive) {
    int g = DefaultGroupId();
    EXPECT_TRUE(AddUrlToGroup(g, L"https://a.example/X"));
    // URL texts compare with case, unlike group names: these two differ only in X and x, so both
    // are filed, in filing order.
    EXPECT_TRUE(AddUrlToGroup(g, L"https://a.example/x"));
    EXPECT_FALSE(AddUrlToGroup(g, L"https://a.example/x"));
    EXPECT_FALSE(AddUrlToGroup(g, L""));
    EXPECT_FALSE(AddUrlToGroup(42, L"https://b.example"));
    EXPECT_EQ(EditCatalogue().allUrls.size(), 2u);
    EXPECT_EQ(FindGroupById(g)->urls, (std::vector<std::wstring>{L"https://a.example/X", L"https://a.example/x"}));
}

TEST_F(CatalogueTest, AddUrlToGroupKeepsAnEarlierCreationStamp) {
    int g = DefaultGroupId();
    EditCatalogue().createdAt[L"https://old"] = L"2001-02-03 04:05:06";
    // An existing creation stamp is kept; only a URL without one is stamped with the current time.
    ASSERT_TRUE(AddUrlToGroup(g, L"https://old"));
    EXPECT_EQ(EditCatalogue().createdAt[L"https://old"], L"2001-02-03 04:05:06");
    ASSERT_TRUE(AddUrlToGroup(g, L"https://new"));
    EXPECT_EQ(EditCatalogue().createdAt[L"https://new"].size(), 19u);
}

TEST_F(CatalogueTest, ClearCatalogueKeepsIdsTagsAndRules) {
    int g = DefaultGroupId();
    AddUrlToGroup(g, L"https://a");
    EditCatalogue().tagNames = {L"t"};
    EditCatalogue().autoTagRules = {{L"a", L"t"}};
    EditCatalogue().pinnedUrls.insert(L"https://a");
    ClearCatalogue();
    EXPECT_TRUE(EditCatalogue().groups.empty());
    EXPECT_TRUE(EditCatalogue().allUrls.empty());
    EXPECT_TRUE(EditCatalogue().pinnedUrls.empty());
    EXPECT_TRUE(EditCatalogue().createdAt.empty());
    // Groups, URLs, pins and creation stamps go; the id counter, tag names and auto-tag rules
    // stay.
    EXPECT_EQ(EditCatalogue().nextGroupId, 2);
    EXPECT_EQ(EditCatalogue().tagNames.size(), 1u);
    EXPECT_EQ(EditCatalogue().autoTagRules.size(), 1u);
    EXPECT_EQ(DefaultGroupId(), 2);  // ids are not reused after a clear
}

namespace {

// Each URL filed is announced with whether it has a title.
std::vector<std::pair<std::wstring, bool>> g_announced;
void RecordFiled(const std::wstring& url, bool titled) { g_announced.emplace_back(url, titled); }

}  // namespace

TEST_F(CatalogueTest, FilingManyAtOnceMatchesFilingOneByOne) {
    // Repeats, a URL filed before, a missing group, empty text, a stamp that
    // exists already and titles for some: the batch must end exactly like
    // single filings, and announce the same URLs in the same order.
    const std::vector<std::pair<int, std::wstring>> filings = {
        {1, L"https://b"}, {2, L"https://a"}, {1, L"https://b"}, {99, L"https://c"}, {2, L"https://c"},
        {1, L""},          {2, L"https://old"}, {1, L"https://d"}, {99, L"https://e"}, {1, L"https://A"},
    };
    auto prepare = [] {
        EditCatalogue() = AppState{};
        CreateGroup(L"One");
        CreateGroup(L"Two");
        AddUrlToGroup(2, L"https://old");
        EditCatalogue().createdAt[L"https://d"] = L"2001-01-01 00:00:00";
        EditCatalogue().titles[L"https://a"] = L"A";
        EditCatalogue().titles[L"https://d"] = L"D";
        EditCatalogue().titles[L"https://zz"] = L"not filed";
        g_announced.clear();
    };
    g_catalogueViews.urlFiled = RecordFiled;
    prepare();
    std::vector<bool> oneByOne;
    for (const auto& [group, url] : filings) oneByOne.push_back(AddUrlToGroup(group, url));
    AppState expected = EditCatalogue();
    const auto expectedAnnounced = g_announced;
    ASSERT_EQ(std::count(expectedAnnounced.begin(), expectedAnnounced.end(),
                         std::make_pair(std::wstring(L"https://d"), true)),
              1);

    prepare();
    std::vector<UrlFiling> batch;
    // Each filing points at the URL inside filings, which stays alive for the whole call.
    for (const auto& [group, url] : filings) batch.push_back({group, &url});
    EXPECT_EQ(AddUrlsToGroups(batch), oneByOne);
    EXPECT_EQ(EditCatalogue().allUrls, expected.allUrls);
    ASSERT_EQ(EditCatalogue().groups.size(), expected.groups.size());
    for (size_t i = 0; i < EditCatalogue().groups.size(); ++i) EXPECT_EQ(EditCatalogue().groups[i].urls, expected.groups[i].urls);
    EXPECT_EQ(EditCatalogue().createdAt[L"https://d"], L"2001-01-01 00:00:00");
    // Only which URLs carry a stamp is compared, since new stamps come from the clock and may
    // differ between the two runs.
    std::set<std::wstring> stamped, expectedStamped;
    for (const auto& [url, stamp] : EditCatalogue().createdAt) stamped.insert(url);
    for (const auto& [url, stamp] : expected.createdAt) expectedStamped.insert(url);
    EXPECT_EQ(stamped, expectedStamped);
    EXPECT_EQ(g_announced, expectedAnnounced);
    // Removing the callback keeps later tests from writing into g_announced.
    g_catalogueViews.urlFiled = nullptr;
}
