// Deleting and moving the selected URLs: what goes, what stays, which row is
// selected afterwards, and the undo step each edit records.
#include <algorithm>

#include "edit_test_support.h"
#include "grid/Selection.h"
#include "grid/SelectionEdits.h"
#include "url_text_support.h"

namespace {

// Row order (z, m, a | k, b) differs from the sorted order of the texts.
const std::wstring kZ = L"https://z.example/", kM = L"https://m.example/", kA = L"https://a.example/",
                   kK = L"https://k.example/", kB = L"https://b.example/";
// Never filed in either group, so no visible row shows it: selecting it selects a URL that names
// no row.
const std::wstring kHidden = L"https://hidden.example/";

// Fixture: the default group holds z, m, a and a group named Work holds k, b, so the visible rows
// 0 to 4 are z, m, a, k, b, and the row indices in the case tables refer to that order.
class CatalogueEditTest : public EditTest {
   protected:
    void SetUp() override {
        EditTest::SetUp();
        inbox_ = DefaultGroupId();
        work_ = CreateGroup(L"Work");
        for (const std::wstring& url : {kZ, kM, kA}) AddUrlToGroup(inbox_, url);
        for (const std::wstring& url : {kK, kB}) AddUrlToGroup(work_, url);
        // SelectRows reads g_grid.visibleRows by index, so the rows must be shown after every URL
        // is filed and before any selection is made.
        ShowAllRows();
    }

    // The selection is kept by URL and not by row, so each index is turned into its row's URL. The
    // focus is set on its own and need not be one of the selected rows.
    static void SelectRows(const std::vector<int>& rows, int focus) {
        g_grid.selectedUrls.clear();
        for (int row : rows) g_grid.selectedUrls.insert(g_grid.visibleRows[row].url);
        g_grid.focusRow = focus;
    }

    // Joins the groups' lists in group order, so the fixture's catalogue reads z, m, a, k, b. Both
    // the filing order and group membership are checked in one comparison.
    static std::vector<std::wstring> FiledInOrder() {
        std::vector<std::wstring> urls;
        for (const UrlGroup& group : EditCatalogue().groups)
            urls.insert(urls.end(), group.urls.begin(), group.urls.end());
        return urls;
    }

    int inbox_ = 0;
    int work_ = 0;
};

// Every per-URL container that holds the URL, by name.
std::vector<std::string> ContainersHolding(const std::wstring& url) {
    // Names are pushed in the order of the checks below, which is also the order of
    // kEveryContainer, so the two vectors can be compared with ==.
    std::vector<std::string> names;
    auto check = [&](const char* name, bool holds) {
        if (holds) names.push_back(name);
    };
    check("allUrls", EditCatalogue().allUrls.count(url));
    check("selectedUrls", g_grid.selectedUrls.count(url));
    check("pinnedUrls", EditCatalogue().pinnedUrls.count(url));
    check("titles", EditCatalogue().titles.count(url));
    check("createdAt", EditCatalogue().createdAt.count(url));
    check("urlTags", EditCatalogue().urlTags.count(url));
    check("updatedAt", EditCatalogue().updatedAt.count(url));
    check("validationStatus", EditCatalogue().validationStatus.count(url));
    check("openCounts", EditCatalogue().openCounts.count(url));
    check("lastOpenedAt", EditCatalogue().lastOpenedAt.count(url));
    check("reminderDates", EditCatalogue().reminderDates.count(url));
    check("reminderActions", EditCatalogue().reminderActions.count(url));
    check("reminderRepeats", EditCatalogue().reminderRepeats.count(url));
    return names;
}

// Must list the containers in the same order that ContainersHolding checks them, or comparing the
// two vectors fails even when the same containers hold the URL.
const std::vector<std::string> kEveryContainer = {
    "allUrls",       "selectedUrls",    "pinnedUrls",       "titles",     "createdAt",
    "urlTags",       "updatedAt",       "validationStatus", "openCounts", "lastOpenedAt",
    "reminderDates", "reminderActions", "reminderRepeats"};

// Fills every container in kEveryContainer except allUrls, which a filed URL is already in. For a
// filed URL, ContainersHolding then returns all of kEveryContainer.
void GiveEveryAttribute(const std::wstring& url) {
    g_grid.selectedUrls.insert(url);
    EditCatalogue().pinnedUrls.insert(url);
    EditCatalogue().titles[url] = L"Title";
    EditCatalogue().createdAt[url] = L"2001-01-01 00:00:00";
    EditCatalogue().urlTags[url] = {L"news"};
    EditCatalogue().updatedAt[url] = L"2002-02-02 00:00:00";
    EditCatalogue().validationStatus[url] = L"OK";
    EditCatalogue().openCounts[url] = 7;
    EditCatalogue().lastOpenedAt[url] = L"2003-03-03 00:00:00";
    EditCatalogue().reminderDates[url] = L"2030-01-01 09:00";
    EditCatalogue().reminderActions[url] = ReminderAction::Both;
    EditCatalogue().reminderRepeats[url] = ReminderRepeat::Weekly;
}

}  // namespace

TEST_F(CatalogueEditTest, DeleteSelectsTheRowNearestTheOldFocus) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int focus;
        std::vector<std::wstring> remaining;
        std::wstring selectedAfter;  // empty: nothing selected
        int focusAfter;
    };
    // Traced on rows z0 m1 a2 k3 b4: deleting m and k with the focus on k leaves z, a, b, and b
    // (old row 4) becomes the selected row at index 2. Deleting the last two rows falls back to a,
    // the last row left. Deleting every row leaves no selection and focus -1.
    const Case cases[] = {
        {"two rows, focus on the later one", {1, 3}, 3, {kZ, kA, kB}, kB, 2},
        {"focus on a row that is not selected", {2, 3}, 0, {kZ, kM, kB}, kB, 2},
        {"the last rows", {3, 4}, 4, {kZ, kM, kA}, kA, 2},
        {"the first row", {0}, 0, {kM, kA, kK, kB}, kM, 0},
        {"every row", {0, 1, 2, 3, 4}, 2, {}, L"", -1},
    };
    // Taken once after SetUp, so each case starts from the same five filed URLs, whatever the case
    // before it deleted.
    const UndoSnapshot original = TakeSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreSnapshot(original);
        // The rows are shown again so that the case's row indices point at z, m, a, k, b.
        ShowAllRows();
        SelectRows(c.selected, c.focus);
        // Clears any earlier undo step, so the menu text checked below can only come from this
        // delete.
        undoSlot = UndoSnapshot{};

        DeleteSelectedUrls();

        EXPECT_EQ(FiledInOrder(), c.remaining);
        // allUrls must shrink to exactly the URLs still filed, not only the group lists.
        EXPECT_EQ(EditCatalogue().allUrls, std::set<std::wstring>(c.remaining.begin(), c.remaining.end()));
        std::set<std::wstring> expectedSelection;
        if (!c.selectedAfter.empty()) expectedSelection.insert(c.selectedAfter);
        EXPECT_EQ(g_grid.selectedUrls, expectedSelection);
        EXPECT_EQ(g_grid.focusRow, c.focusAfter);
        // The undo menu names the edit that was just recorded.
        EXPECT_EQ(UndoMenuText(), L"&Undo Delete\tCtrl+Z");
    }
}

TEST_F(CatalogueEditTest, DeleteWithoutASelectedVisibleRowDoesNothing) {
    struct Case {
        const char* name;
        std::set<std::wstring> selected;
        int focus;
    };
    // A focus without a selection is not a target: the focus follows the
    // selection, so a row that is not selected names nothing to delete.
    const Case cases[] = {
        {"no selection, no focus", {}, -1},
        {"focus without selection", {}, 2},
        {"only a filtered-out URL selected", {kHidden}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_grid.selectedUrls = c.selected;
        g_grid.focusRow = c.focus;
        DeleteSelectedUrls();
        EXPECT_EQ(FiledInOrder(), (std::vector<std::wstring>{kZ, kM, kA, kK, kB}));
        EXPECT_EQ(g_grid.selectedUrls, c.selected);
        // A delete that removes nothing records no undo step.
        EXPECT_FALSE(CanUndo());
    }
    // No database file exists at the end, so none of these calls wrote the catalogue to disk.
    EXPECT_FALSE(std::filesystem::exists(dbPath_));
}

TEST_F(CatalogueEditTest, DeleteForgetsEveryAttributeAndUndoBringsThemBack) {
    GiveEveryAttribute(kM);
    // kZ gets the same attributes so the test can show that only the deleted URL's entries are
    // removed.
    GiveEveryAttribute(kZ);
    g_grid.selectedUrls = {kM};
    // Row 1 is kM's row.
    g_grid.focusRow = 1;

    DeleteSelectedUrls();
    EXPECT_EQ(ContainersHolding(kM), std::vector<std::string>{});
    std::vector<std::string> keptByZ = kEveryContainer;
    std::erase(keptByZ, "selectedUrls");  // the selection moved on to the next row
    EXPECT_EQ(ContainersHolding(kZ), keptByZ);

    Undo();
    EXPECT_EQ(ContainersHolding(kM), kEveryContainer);
    // Undo puts m back between z and a, at its old place, not at the end of the group.
    EXPECT_EQ(EditCatalogue().groups[0].urls, (std::vector<std::wstring>{kZ, kM, kA}));
}

TEST_F(CatalogueEditTest, ADeletedUrlFiledAgainStartsAfresh) {
    GiveEveryAttribute(kM);
    g_grid.selectedUrls = {kM};
    DeleteSelectedUrls();
    ASSERT_TRUE(AddUrlToGroup(work_, kM));
    EXPECT_NE(EditCatalogue().createdAt[kM], L"2001-01-01 00:00:00");
    // A fresh stamp in the 19-character form of the stamps above replaces the one that was
    // deleted.
    EXPECT_EQ(EditCatalogue().createdAt[kM].size(), 19u);
    // The new selection, the pin, the title, the tags and the reminder are all gone: only the
    // filing and the new stamp exist.
    EXPECT_EQ(ContainersHolding(kM), (std::vector<std::string>{"allUrls", "createdAt"}));
}

TEST_F(CatalogueEditTest, DeleteTakesOnlyTheFirstEntryInEachGroup) {
    const std::wstring x = L"https://x.example/", y = L"https://y.example/";
    struct Case {
        const char* name;
        std::vector<std::wstring> inbox, work;
        std::vector<VisibleRow> rows;
        std::vector<std::wstring> inboxAfter, workAfter;
    };
    // Duplicates break the catalogue's rules, but a hand-edited database can
    // hold them; each selected row then takes one entry per group.
    const Case cases[] = {
        {"one row", {x, y, x}, {kK, x}, {{1, x}, {1, y}, {2, kK}}, {y, x}, {kK}},
        {"two rows of the same URL", {x, y, x, x}, {x, kK}, {{1, x}, {1, y}, {1, x}, {2, kK}}, {y, x}, {kK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditGroupById(inbox_)->urls.assign(c.inbox.begin(), c.inbox.end());
        EditGroupById(work_)->urls.assign(c.work.begin(), c.work.end());
        // The rows are set by hand, so the number of rows showing x can differ from the number of
        // x entries in the groups.
        g_grid.visibleRows = c.rows;
        // The selection is by URL, so every visible row that shows x counts as selected.
        g_grid.selectedUrls = {x};
        DeleteSelectedUrls();
        EXPECT_EQ(FindGroupById(inbox_)->urls, c.inboxAfter);
        EXPECT_EQ(FindGroupById(work_)->urls, c.workAfter);
    }
}

// The one-pass removal against the removal done literally, URL by URL and
// group by group, on a catalogue full of duplicates.
TEST_F(CatalogueEditTest, LargeDeleteMatchesUrlByUrlRemoval) {
    EditCatalogue().groups.clear();
    unsigned seed = 12345;
    // A fixed seed builds the same catalogue on every run. Each call returns the upper bits of the
    // new state.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int id = 1; id <= 30; ++id) {
        UrlGroup group{id, L"G" + std::to_wstring(id), {}};
        // Up to 119 entries per group drawn from 400 texts, so duplicates occur both inside a
        // group and across groups.
        const unsigned size = next() % 120;
        for (unsigned i = 0; i < size; ++i)
            group.urls.push_back(L"https://u" + std::to_wstring(next() % 400));
        EditCatalogue().groups.push_back(group);
    }
    ShowAllRows();
    for (const VisibleRow& row : g_grid.visibleRows)
        if (next() % 3 == 0) g_grid.selectedUrls.insert(row.url);

    std::vector<UrlGroup> expected = EditCatalogue().groups;
    // The reference result removes, for each URL that GetSelectedUrls returns, the first matching
    // entry in every group.
    for (const std::wstring& url : GetSelectedUrls())
        for (UrlGroup& group : expected) {
            auto it = std::find(group.urls.begin(), group.urls.end(), url);
            if (it != group.urls.end()) group.urls.erase(it);
        }

    DeleteSelectedUrls();
    // The group count must not change: a delete empties groups but never removes one.
    ASSERT_EQ(EditCatalogue().groups.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(EditCatalogue().groups[i].urls, expected[i].urls) << "group " << i;
}

TEST_F(CatalogueEditTest, MoveAppendsToTheTargetInRowOrder) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int row;
        // work_ is not known while the table is built, so 0 stands for it and is mapped at the
        // call.
        int target;  // 0: Work
        std::vector<std::wstring> inboxAfter, workAfter;
        bool recordsUndo;
    };
    // On rows z0 m1 a2 k3 b4, selecting rows 4, 2 and 0 leaves b in Work and appends z then a in
    // row order, not in selection order. Selecting only k, which is already in Work, changes
    // nothing but still records an undo step.
    const Case cases[] = {
        {"selection with URLs of the target", {4, 2, 0}, -1, 0, {kM}, {kK, kB, kZ, kA}, true},
        {"given row when nothing is selected", {}, 1, 0, {kZ, kA}, {kK, kB, kM}, true},
        {"selection wins over the given row", {2}, 1, 0, {kZ, kM}, {kK, kB, kA}, true},
        {"only URLs of the target", {3}, -1, 0, {kZ, kM, kA}, {kK, kB}, true},
        {"no selection and no row", {}, -1, 0, {kZ, kM, kA}, {kK, kB}, false},
        {"row past the last one", {}, 5, 0, {kZ, kM, kA}, {kK, kB}, false},
        {"target group gone", {0}, -1, 99, {kZ, kM, kA}, {kK, kB}, false},
    };
    const UndoSnapshot original = TakeSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreSnapshot(original);
        ShowAllRows();
        // Focus -1 leaves only the selection and the row argument to choose what moves.
        SelectRows(c.selected, -1);
        undoSlot = UndoSnapshot{};

        MoveUrlsToGroup(c.row, c.target ? c.target : work_);

        EXPECT_EQ(FindGroupById(inbox_)->urls, c.inboxAfter);
        EXPECT_EQ(FindGroupById(work_)->urls, c.workAfter);
        // A move never adds or drops a URL from the catalogue.
        EXPECT_EQ(EditCatalogue().allUrls.size(), 5u);
        EXPECT_EQ(CanUndo(), c.recordsUndo);
        if (c.recordsUndo) {
            EXPECT_EQ(UndoMenuText(), L"&Undo Move to Group\tCtrl+Z");
        }
    }
}

TEST_F(CatalogueEditTest, UndoPutsMovedUrlsBackInPlace) {
    GiveEveryAttribute(kM);
    // Rows 1, 2 and 4 are m, a and b. b is already in Work, so only m and a are appended.
    SelectRows({1, 2, 4}, 4);
    const UndoSnapshot before = TakeSnapshot();
    MoveUrlsToGroup(-1, work_);
    EXPECT_EQ(FindGroupById(work_)->urls, (std::vector<std::wstring>{kK, kB, kM, kA}));
    EXPECT_EQ(ContainersHolding(kM), kEveryContainer);  // moving keeps every attribute
    Undo();
    // Undo must bring back everything captured in the snapshot taken before the move.
    ExpectSameState(TakeSnapshot(), before);
}
