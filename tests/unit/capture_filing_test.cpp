/*
 * These tests check how addresses found in text are filed into the catalogue and how tray balloon
 * text is cut to fit. Filing keeps the order of the text, skips addresses already known or
 * repeated, applies group rules, and creates the default group only when needed. Each test starts
 * and ends with an empty catalogue.
 */
#include <gtest/gtest.h>

#include "app/Tray.h"
#include "capture/ClipboardCapture.h"
#include "model/AppState.h"
#include "url_text_support.h"

namespace {

class CaptureFilingTest : public testing::Test {
protected:
    void SetUp() override { EditCatalogue() = AppState{}; }
    void TearDown() override { EditCatalogue() = AppState{}; }
};

}  // namespace

TEST_F(CaptureFilingTest, FilesNewAddressesOnceInTextOrder) {
    DefaultGroupId();
    AddUrlToGroup(1, L"https://known.example");
    auto filed = FileUrlsFromText(L"https://known.example/ www.new.example http://x https://known.example www.new.example/");
    EXPECT_EQ(filed, (std::vector<std::wstring>{L"https://www.new.example", L"http://x"}));
    // DefaultGroupId made group 1, so new addresses go to its end and receive a created time.
    EXPECT_EQ(EditCatalogue().groups[0].urls.back(), L"http://x");
    EXPECT_EQ(EditCatalogue().createdAt.count(L"http://x"), 1u);
}

// The rule is applied to an address even when it is already filed, so its group is created even
// though nothing is added.
TEST_F(CaptureFilingTest, GroupRuleRunsEvenForDuplicates) {
    DefaultGroupId();
    AddUrlToGroup(1, L"https://news.example");
    EditCatalogue().autoGroupRules = {{L"news", L"News"}};
    EXPECT_TRUE(FileUrlsFromText(L"https://news.example").empty());
    ASSERT_NE(FindGroupByName(L"News"), nullptr);  // created although nothing was filed
    EXPECT_TRUE(FindGroupByName(L"News")->urls.empty());
}

// No group exists at the start; an address matching no rule makes "Uncategorized" on demand.
TEST_F(CaptureFilingTest, FilesIntoRuleGroupAndCreatesDefaultOnDemand) {
    EditCatalogue().autoGroupRules = {{L"github", L"Code"}};
    auto filed = FileUrlsFromText(L"https://github.com/a https://other.example");
    ASSERT_EQ(filed.size(), 2u);
    EXPECT_EQ(FindGroupByName(L"Code")->urls, std::vector<std::wstring>{L"https://github.com/a"});
    EXPECT_EQ(FindGroupByName(L"Uncategorized")->urls, std::vector<std::wstring>{L"https://other.example"});
}

// The text is cut to the field size and ends in "..."; the first 18 characters are the capture
// header and its newline.
TEST(TrayText, LongBalloonTextIsShortenedToItsField) {
    std::wstring url = L"https://example.org/" + std::wstring(400, L'a');
    std::wstring text = FitToField(CaptureBalloonText(url), kBalloonTextMax);
    EXPECT_EQ(text.size(), kBalloonTextMax);
    EXPECT_EQ(text.substr(0, 18), L"New URL captured:\n");
    EXPECT_EQ(text.substr(text.size() - 3), L"...");
    EXPECT_EQ(FitToField(L"short", kBalloonTextMax), L"short");
    // A surrogate pair straddling the cut is dropped whole, never split.
    std::wstring emoji = std::wstring(59, L'x') + L"\U0001F600" + L"tail";
    // The 59 x's put U+1F600's surrogate pair across the title limit; finding no 0xD83D shows the
    // high half was not left behind on its own.
    std::wstring fitted = FitToField(emoji, kBalloonTitleMax);
    EXPECT_LE(fitted.size(), kBalloonTitleMax);
    EXPECT_EQ(fitted.find(L'\xD83D'), std::wstring::npos);
}
