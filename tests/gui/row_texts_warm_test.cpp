#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoldedTextsCheck.h"
#include "GuiFixture.h"
#include "grid/RowTextCache.h"
#include "model/UrlTextChanges.h"
#include "url_text_support.h"

namespace {

// Three groups of mixed-case URLs, more than three slices' worth, with a
// title on every seventh, an empty title on one and a pin on one.
std::vector<std::wstring> FileManyUrls() {
    const int work = CreateGroup(L"Work");
    const int home = CreateGroup(L"Home");
    std::vector<std::wstring> urls;
    const size_t count = 3 * kRowTextsPerSlice + 17;
    for (size_t i = 0; i < count; ++i) urls.push_back(L"https://Slice.example/Page/" + std::to_wstring(i));
    std::vector<UrlFiling> filings;
    for (size_t i = 0; i < count; ++i) filings.push_back({i % 3 == 0 ? work : i % 3 == 1 ? home : DefaultGroupId(), &urls[i]});
    AddUrlsToGroups(filings);  // refreshes the grid
    for (size_t i = 0; i < count; i += 7) EditCatalogue().titles[urls[i]] = L"Title Of " + std::to_wstring(i);
    EditCatalogue().titles[urls[1]] = L"";
    EditCatalogue().pinnedUrls.insert(urls[4]);
    RefreshGrid();  // a change that noted nothing: everything is folded again
    return urls;
}

}  // namespace

// After a catalogue change the folded texts that searching needs are built
// again on their own once the program is idle, not by the next keystroke.
TEST_F(MainWindowTest, SearchTextsAreRebuiltWhileIdleAfterAChange) {
    StartWindow();
    ASSERT_NE(g_gridWindow, nullptr);
    AddUrlToGroup(DefaultGroupId(), L"https://warm.example");  // refreshes the grid
    EXPECT_EQ(g_grid.rowTexts, nullptr);
    ASSERT_TRUE(PumpUntil([] { return g_grid.rowTexts != nullptr; }, 3000));
    const RowTextCache& texts = *g_grid.rowTexts;
    ASSERT_EQ(texts.entries.size(), 1u);
    EXPECT_EQ(texts.Url(texts.entries[0]), "https://warm.example");
}

// A large catalogue's texts are folded a slice per timer tick, so that the
// window answers in between; once whole they are what a fold in one go gives,
// down to every offset and the arenas' text.
TEST_F(MainWindowTest, ALargeCatalogueIsFoldedInSlicesThatEndAsAFoldInOneGo) {
    StartWindow();
    ASSERT_NE(g_gridWindow, nullptr);
    FileManyUrls();
    OnRowTextsTimer();
    EXPECT_EQ(g_grid.rowTexts, nullptr) << "one tick folded the whole catalogue";
    EXPECT_NE(g_grid.rowTextFold, nullptr);
    ASSERT_TRUE(PumpUntil([] { return g_grid.rowTexts != nullptr; }, 10000));
    EXPECT_EQ(g_grid.rowTextFold, nullptr);
    const RowTextCache& sliced = *g_grid.rowTexts;
    const auto fresh = BuildRowTextsAfresh();
    ExpectSameFoldedTexts(sliced, *fresh);
    for (size_t i = 0; i < fresh->entries.size(); ++i) {
        const RowTexts &s = sliced.entries[i], &f = fresh->entries[i];
        ASSERT_EQ(s.urlOffset, f.urlOffset) << "entry " << i;
        ASSERT_EQ(s.titleOffset, f.titleOffset) << "entry " << i;
        ASSERT_EQ(s.titleLength, f.titleLength) << "entry " << i;
    }
    EXPECT_TRUE(sliced.arena == fresh->arena);
    EXPECT_EQ(sliced.liveText, fresh->liveText);
    EXPECT_FALSE(sliced.stale);
    EXPECT_EQ(&CurrentRowTexts(), &sliced);  // nothing left to bring up to date
}

// A title noted between two slices, on a URL already folded, is in the texts
// the next use finds; a capture between two slices starts the fold again
// over the changed catalogue. Either way the end is a fold from nothing.
TEST_F(MainWindowTest, ChangesBetweenSlicesEndInTheTextsOfAFreshFold) {
    StartWindow();
    ASSERT_NE(g_gridWindow, nullptr);
    const std::vector<std::wstring> urls = FileManyUrls();
    OnRowTextsTimer();
    ASSERT_EQ(g_grid.rowTexts, nullptr);
    EditCatalogue().titles[urls[2]] = L"Fetched While Folding";
    NoteUrlTextChanged(urls[2]);
    ASSERT_TRUE(PumpUntil([] { return g_grid.rowTexts != nullptr; }, 10000));
    ExpectSameFoldedTexts(CurrentRowTexts(), *BuildRowTextsAfresh());

    DropRowTexts();
    OnRowTextsTimer();
    ASSERT_NE(g_grid.rowTextFold, nullptr);
    AddUrlToGroup(DefaultGroupId(), L"https://Captured.example/While/Folding");  // refreshes the grid
    EXPECT_EQ(g_grid.rowTextFold, nullptr);
    ASSERT_TRUE(PumpUntil([] { return g_grid.rowTexts != nullptr; }, 10000));
    ExpectSameFoldedTexts(*g_grid.rowTexts, *BuildRowTextsAfresh());
}

// A search while the fold is under way finishes it, folding only the URLs it
// had not reached, with a title noted meanwhile taken in: the texts are
// those of a fresh fold, and the slices already done are kept.
TEST_F(MainWindowTest, ASearchDuringTheFoldFinishesIt) {
    StartWindow();
    ASSERT_NE(g_gridWindow, nullptr);
    const std::vector<std::wstring> urls = FileManyUrls();
    OnRowTextsTimer();
    OnRowTextsTimer();
    ASSERT_NE(g_grid.rowTextFold, nullptr);
    const RowTextCache* underWay = g_grid.rowTextFold->cache.get();
    const size_t folded = underWay->entries.size();
    ASSERT_GT(folded, 0u);
    ASSERT_LT(folded, urls.size());
    EditCatalogue().titles[urls[0]] = L"Fetched While Folding";
    NoteUrlTextChanged(urls[0]);
    const RowTextCache& now = CurrentRowTexts();
    EXPECT_EQ(&now, underWay) << "the fold under way was begun again";
    EXPECT_EQ(g_grid.rowTextFold, nullptr);
    EXPECT_FALSE(UrlTextChangesPending());
    ExpectSameFoldedTexts(now, *BuildRowTextsAfresh());
}

// Titles and pins noted on a kept cache that is otherwise current are taken
// in one by one, the cache kept; a noted URL the cache does not hold (one
// renamed without the grid knowing), or holds in another place, makes the
// next use walk the catalogue.
// Either way the texts are those of a fresh fold.
TEST_F(MainWindowTest, NotedTitlesAreTakenInOneByOneAndAnUnknownOrMovedUrlFallsBackToAWalk) {
    StartWindow();
    ASSERT_NE(g_gridWindow, nullptr);
    const std::vector<std::wstring> urls = FileManyUrls();
    ASSERT_TRUE(PumpUntil([] { return g_grid.rowTexts != nullptr; }, 10000));
    const RowTextCache* kept = g_grid.rowTexts.get();

    EditCatalogue().titles[urls[3]] = L"Fetched Title";
    EditCatalogue().titles[urls[7]] = L"Title Changed";  // had one
    EditCatalogue().titles.erase(urls[14]);              // loses its title
    EditCatalogue().pinnedUrls.insert(urls[5]);
    for (size_t i : {3, 7, 14, 5}) NoteUrlTextChanged(urls[i]);
    TakeInNotedTitles();
    EXPECT_FALSE(UrlTextChangesPending()) << "the notes were not taken in";
    EXPECT_EQ(g_grid.rowTexts.get(), kept);
    ExpectSameFoldedTexts(*kept, *BuildRowTextsAfresh());

    const std::wstring unknown = L"https://Unknown.example/";
    EditCatalogue().allUrls.erase(EditCatalogue().groups[0].urls[0]);
    EditCatalogue().groups[0].urls[0] = unknown;  // every group keeps its size
    EditCatalogue().allUrls.insert(unknown);
    EditCatalogue().titles[unknown] = L"Unknown Title";
    NoteUrlTextChanged(unknown);
    TakeInNotedTitles();
    EXPECT_TRUE(UrlTextChangesPending()) << "a URL the cache does not hold was taken as known";
    ExpectSameFoldedTexts(CurrentRowTexts(), *BuildRowTextsAfresh());

    // Two URLs that swapped places are both held, but not where their
    // entries are.
    std::vector<UrlText>& group = EditCatalogue().groups[1].urls;
    std::swap(group[0], group[1]);
    NoteUrlTextChanged(group[0]);
    NoteUrlTextChanged(group[1]);
    TakeInNotedTitles();
    EXPECT_TRUE(UrlTextChangesPending()) << "a moved URL was patched in its old place";
    ExpectSameFoldedTexts(CurrentRowTexts(), *BuildRowTextsAfresh());
}

