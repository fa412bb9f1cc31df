// The verdict and open counters the status bar shows are kept as the
// catalogue changes; after every kind of change they must equal a count made
// from nothing, the way the status text defines them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit_test_support.h"
#include "grid/CellEditor.h"
#include "grid/GridState.h"
#include "grid/GroupOperations.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueEdits.h"
#include "model/CatalogueMerge.h"
#include "model/Undo.h"

namespace {

// Only the first character decides the count: the check mark counts as reachable and the cross as
// unreachable.
const wchar_t kValid[] = L"\u2714 200 OK";
const wchar_t kInvalid[] = L"\u2718 404 Not Found";

std::wstring PageUrl(int n) { return L"https://site.example/page/" + std::to_wstring(n); }

// The definition, counted the slow way: verdicts of URLs still in the
// catalogue by their first character, and every open count.
CatalogueCounts CountedFromNothing() {
    // URLs with an empty verdict, or no longer in allUrls, are skipped, so a verdict left in the
    // map after deletion is not counted.
    CatalogueCounts counts;
    for (const auto& [url, status] : EditCatalogue().validationStatus) {
        if (status.empty() || !EditCatalogue().allUrls.count(url)) continue;
        if (status[0] == L'\u2714') ++counts.valid;
        if (status[0] == L'\u2718') ++counts.invalid;
    }
    // Unlike verdicts, opens are summed for every key, whether or not that URL is still filed.
    for (const auto& [url, opens] : EditCatalogue().openCounts) counts.opened += opens;
    return counts;
}

std::string Describe(const CatalogueCounts& c) {
    return "valid " + std::to_string(c.valid) + ", invalid " + std::to_string(c.invalid) + ", opened " +
           std::to_string(c.opened);
}

// A temporary database, because undo and redo save.
class CatalogueCountsTest : public EditTest {
   protected:
    // Kept counts are forgotten after the catalogue is reset, so none remain from an earlier test.
    void SetUp() override {
        EditTest::SetUp();
        EditCatalogue() = AppState{};
        ForgetCatalogueCounts();
    }
};

// One step of the scenario: a label for the failure trace and the catalogue change it makes.
struct Change {
    const char* what;
    std::function<void()> apply;
};

}  // namespace

// The changes run in order on one shared catalogue, each building on the state the previous ones
// left.
TEST_F(CatalogueCountsTest, KeptCountsEqualACountFromNothingAfterEveryChange) {
    const int first = CreateGroup(L"First");
    const int second = CreateGroup(L"Second");
    for (int n = 0; n < 6; ++n) AddUrlToGroup(first, PageUrl(n));
    for (int n = 6; n < 10; ++n) AddUrlToGroup(second, PageUrl(n));
    // Two check marks (pages 0 and 6), one cross (page 1) and one open (page 2) give {2, 1, 1}.
    SetValidationStatus(PageUrl(0), kValid);
    SetValidationStatus(PageUrl(1), kInvalid);
    SetValidationStatus(PageUrl(6), kValid);
    AddOpen(PageUrl(2));
    // From here on the counts are kept, not counted.
    ASSERT_EQ(CurrentCatalogueCounts(), (CatalogueCounts{2, 1, 1}));

    // Declared outside the lambda that fills it, so the merge step borrows a catalogue that
    // outlives its change.
    AppState other;
    const Change changes[] = {
        {"a verdict turns from reachable to unreachable", [] { SetValidationStatus(PageUrl(0), kInvalid); }},
        {"a verdict without a mark", [] { SetValidationStatus(PageUrl(3), L"? unknown"); }},
        {"a verdict is dropped", [] { EraseValidationStatus(PageUrl(1)); }},
        {"a URL opened before is opened again", [] { AddOpen(PageUrl(2)); }},
        {"a URL is opened twice",
         [] {
             AddOpen(PageUrl(4));
             AddOpen(PageUrl(4));
         }},
        {"a URL is filed",
         [&] {
             AddUrlToGroup(first, PageUrl(20));
             SetValidationStatus(PageUrl(20), kValid);
         }},
        {"a few URLs are filed at once",
         [&] {
             const std::wstring a = PageUrl(21), b = PageUrl(22);
             // Page 21 is filed twice, into both groups, so a repeated filing in the same call is
             // also covered.
             AddUrlsToGroups({{first, &a}, {second, &b}, {second, &a}});
         }},
        {"a validated and opened URL is deleted",
         [] {
             RemoveUrls({PageUrl(20), PageUrl(4)});
         }},
        {"undo brings them back",
         [] {
             // The undo point is pushed before the deletion, so Undo restores pages 6 and 2
             // together with their verdicts and opens.
             PushUndo(L"Delete");
             RemoveUrls({PageUrl(6), PageUrl(2)});
             Undo();
         }},
        {"redo takes them away again", [] { Redo(); }},
        {"a validated URL gets a new text", [&] { MoveUrlText(first, PageUrl(0), PageUrl(30)); }},
        {"a group is deleted, its verdicts left in their map",
         [&] {
             SetValidationStatus(PageUrl(7), kValid);
             AddOpen(PageUrl(8));
             // Page 7 gets a verdict and page 8 an open right before their group goes, so what the
             // map keeps after the deletion is checked.
             DeleteGroup(second);
         }},
        {"a URL whose verdict was left behind is filed again", [&] { AddUrlToGroup(first, PageUrl(7)); }},
        {"a verdict arrives for a URL that was deleted meanwhile",
         [] { SetValidationStatus(PageUrl(9), kInvalid); }},
        {"a merge import brings verdicts and opens along",
         [&] {
             other.groups.push_back(UrlGroup{1, L"Merged", {PageUrl(40), PageUrl(41), PageUrl(3)}});
             for (const auto& url : other.groups[0].urls) other.allUrls.insert(url);
             other.validationStatus = {{PageUrl(40), kValid}, {PageUrl(41), kInvalid}, {PageUrl(3), kValid}};
             other.openCounts = {{PageUrl(40), 5}};
             // Page 3 already has the unmarked verdict "? unknown" and the merged catalogue marks
             // it reachable, so the counts have to follow whatever the merge keeps.
             MergeCatalogue(other);
         }},
        {"many URLs are filed at once (a load or an import)",
         [&] {
             std::vector<std::wstring> urls;
             for (int n = 100; n < 700; ++n) urls.push_back(PageUrl(n));
             std::vector<UrlFiling> filings;
             for (const auto& url : urls) filings.push_back({first, &url});
             AddUrlsToGroups(filings);
             // Every third URL from 100 to 697 gets a verdict: 200 in all, with odd numbers
             // reachable and even ones unreachable.
             for (int n = 100; n < 700; n += 3) SetValidationStatus(PageUrl(n), n % 2 ? kValid : kInvalid);
         }},
        {"most of the catalogue is deleted",
         [] {
             std::vector<std::wstring> urls;
             for (int n = 100; n < 650; ++n) urls.push_back(PageUrl(n));
             // Deleting 100 to 649 leaves the verdicts on pages 650 to 697 still counted.
             RemoveUrls(urls);
         }},
        {"the maps are replaced behind the counters' back",
         [] {
             // The maps are assigned directly, with no catalogue function called; the test still
             // requires the kept counts to match.
             EditCatalogue().validationStatus = {{PageUrl(3), kValid}, {PageUrl(5), kInvalid}};
             EditCatalogue().openCounts = {{PageUrl(5), 7}};
         }},
        {"the catalogue is cleared", [] { ClearCatalogue(); }},
        {"an empty catalogue gets a URL", [] { AddUrlToGroup(CreateGroup(L"Again"), PageUrl(1)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // The kept counts are compared with the slow count after every step, and RecountCatalogue
        // has to give the same numbers.
        const CatalogueCounts kept = CurrentCatalogueCounts(), fresh = CountedFromNothing();
        EXPECT_EQ(kept, fresh) << "kept " << Describe(kept) << ", counted " << Describe(fresh);
        EXPECT_EQ(RecountCatalogue(), fresh);
    }
}
