#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/AutoRules.h"
#include "model/AppState.h"
#include "url_text_support.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class AutoRulesTest : public testing::Test {
protected:
    void SetUp() override { EditCatalogue() = AppState{}; }
    void TearDown() override { EditCatalogue() = AppState{}; }
};

}  // namespace

TEST_F(AutoRulesTest, GroupRuleMatchesAnyLetterCaseAndFirstMatchWins) {
    EditCatalogue().autoGroupRules = {{L"GitHub", L"Code"}, {L"github.com", L"Other"}};
    int id = ApplyAutoGroupRules(L"https://GITHUB.com/x");
    ASSERT_NE(FindGroupById(id), nullptr);
    EXPECT_EQ(FindGroupById(id)->name, L"Code");
    EXPECT_EQ(FindGroupByName(L"Other"), nullptr);
}

TEST_F(AutoRulesTest, GroupRuleCreatesMissingGroupAtTheEnd) {
    DefaultGroupId();
    EditCatalogue().autoGroupRules = {{L"news", L"News"}};
    int id = ApplyAutoGroupRules(L"https://news.example");
    ASSERT_EQ(EditCatalogue().groups.size(), 2u);
    EXPECT_EQ(EditCatalogue().groups.back().id, id);
    EXPECT_EQ(EditCatalogue().groups.back().name, L"News");
    EXPECT_EQ(ApplyAutoGroupRules(L"https://news.example/2"), id);  // found, not created again
    EXPECT_EQ(EditCatalogue().groups.size(), 2u);
}

TEST_F(AutoRulesTest, NoMatchGoesToTheDefaultGroup) {
    EditCatalogue().autoGroupRules = {{L"a-very-long-pattern-longer-than-the-url", L"X"}, {L"\u00c9", L"Accent"}};
    int id = ApplyAutoGroupRules(L"http://\u00e9");  // É does not fold to é
    EXPECT_EQ(FindGroupById(id)->name, L"Uncategorized");
    EXPECT_EQ(FindGroupByName(L"X"), nullptr);
}

TEST_F(AutoRulesTest, TagRulesAllApplyWithoutDuplicates) {
    EditCatalogue().tagNames = {L"work"};
    EditCatalogue().autoTagRules = {{L"example", L"Work"}, {L".org", L"Org"}, {L"EXAMPLE", L"WORK"}};
    EXPECT_TRUE(ApplyAutoTagRules(L"https://example.org"));
    // "Work" matched the existing "work": no new name, and the URL carries the
    // vocabulary's spelling, the one a tags row exists for.
    EXPECT_EQ(EditCatalogue().tagNames, (std::vector<std::wstring>{L"work", L"Org"}));
    EXPECT_EQ(EditCatalogue().urlTags[L"https://example.org"], (std::vector<std::wstring>{L"work", L"Org"}));
    EXPECT_TRUE(EditCatalogue().tagUpdatedAt.count(L"Org"));
    EXPECT_FALSE(EditCatalogue().tagUpdatedAt.count(L"work"));
    EXPECT_FALSE(ApplyAutoTagRules(L"https://example.org"));  // already carries both
}

// A URL that gains no tag keeps no entry, so tagging a whole catalogue does
// not add one for every untagged URL.
TEST_F(AutoRulesTest, TagRulesLeaveNoEntryWhenNothingMatches) {
    EXPECT_FALSE(ApplyAutoTagRules(L"https://a"));
    EXPECT_FALSE(EditCatalogue().urlTags.count(L"https://a"));  // no rules: nothing touched
    EditCatalogue().autoTagRules = {{L"zzz", L"Z"}};
    EXPECT_FALSE(ApplyAutoTagRules(L"https://a"));
    EXPECT_FALSE(EditCatalogue().urlTags.count(L"https://a"));
    EXPECT_TRUE(EditCatalogue().tagNames.empty());  // a rule that never matched adds no name

    // A rule whose tag the URL carries already adds nothing, and leaves the entry as it was.
    EditCatalogue().urlTags[L"https://zzz"] = {L"Z"};
    EditCatalogue().tagNames = {L"Z"};
    EXPECT_FALSE(ApplyAutoTagRules(L"https://zzz"));
    EXPECT_EQ(EditCatalogue().urlTags[L"https://zzz"], std::vector<std::wstring>{L"Z"});
}

TEST_F(AutoRulesTest, APassOverManyUrlsAddsEntriesOnlyForTaggedOnes) {
    EditCatalogue().autoTagRules = {{L"/7", L"Seven"}, {L"never", L"Never"}};
    std::vector<std::wstring> urls;
    for (int i = 0; i < 1000; ++i) urls.push_back(L"https://u.example/" + std::to_wstring(i));
    AutoTagPass tagging;
    int tagged = 0;
    for (const std::wstring& url : urls) tagged += tagging.Apply(url) ? 1 : 0;
    // "/7" starts 7, 70-79 and 700-799: 111 URLs.
    EXPECT_EQ(tagged, 111);
    EXPECT_EQ(EditCatalogue().urlTags.size(), 111u);
    for (const auto& [url, tags] : EditCatalogue().urlTags) {
        EXPECT_EQ(url.str().rfind(L"https://u.example/7", 0), 0u) << Narrow(url);
        EXPECT_EQ(tags, std::vector<std::wstring>{L"Seven"});
    }
    EXPECT_EQ(EditCatalogue().tagNames, std::vector<std::wstring>{L"Seven"});
}

// One pass gives what one call per URL gives: the vocabulary learns a name
// at the first URL a rule matches, later rules and URLs take that spelling,
// and only new names get a stamp.
TEST_F(AutoRulesTest, OnePassTagsAsOneCallPerUrlWould) {
    const std::vector<std::wstring> urls = {L"https://example.org", L"https://a.org", L"https://EXAMPLE.com",
                                            L"https://none.net"};
    struct Expected {
        bool attached;
        std::vector<std::wstring> tags;  // empty: no entry
    };
    const Expected expected[] = {
        {true, {L"work", L"Org"}}, {true, {L"Org"}}, {true, {L"work"}}, {false, {}}};
    for (bool onePass : {true, false}) {
        SCOPED_TRACE(onePass ? "one pass" : "one call per URL");
        EditCatalogue() = AppState{};
        EditCatalogue().tagNames = {L"work"};
        EditCatalogue().autoTagRules = {{L"example", L"Work"}, {L".org", L"Org"}, {L"ORG", L"org"}, {L"zzz", L"Never"}};
        AutoTagPass tagging;
        for (size_t i = 0; i < urls.size(); ++i) {
            SCOPED_TRACE(Narrow(urls[i]));
            EXPECT_EQ(onePass ? tagging.Apply(urls[i]) : ApplyAutoTagRules(urls[i]), expected[i].attached);
            const auto entry = EditCatalogue().urlTags.find(urls[i]);
            if (expected[i].tags.empty())
                EXPECT_EQ(entry, EditCatalogue().urlTags.end());
            else if (entry != EditCatalogue().urlTags.end())
                EXPECT_EQ(entry->second, expected[i].tags);
            else
                ADD_FAILURE() << "no entry";
        }
        EXPECT_EQ(EditCatalogue().tagNames, (std::vector<std::wstring>{L"work", L"Org"}));
        EXPECT_EQ(EditCatalogue().tagUpdatedAt.size(), 1u);
        EXPECT_TRUE(EditCatalogue().tagUpdatedAt.count(L"Org"));
    }
}
