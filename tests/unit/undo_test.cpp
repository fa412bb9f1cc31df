// One-step undo and redo: which state each step brings back, the Edit menu
// texts, and that a restore reaches the database.
#include "capture/ClipboardCapture.h"
#include "edit_test_support.h"
#include "grid/Selection.h"
#include "grid/SelectionEdits.h"

namespace {

// Sample URLs holding an accented letter and a character beyond the Basic Multilingual Plane (a
// surrogate pair in UTF-16), so the snapshots compared below carry both kinds of text.
const std::wstring kA = L"https://a.example/caf\u00e9", kB = L"https://b.example/\U0001F600",
                   kC = L"http://c.example/", kD = L"https://d.example/x?y=1";

// Every test starts from the sample catalogue with all rows shown in the order c, a, b, d, so row
// index 1 is a and row index 2 is b until an edit changes the rows.
class UndoTest : public EditTest {
   protected:
    void SetUp() override {
        EditTest::SetUp();
        FillSampleCatalogue();  // Uncategorized: c; work: a, b, d; Empty
        ShowAllRows();          // rows: c, a, b, d
        // Groups are looked up by name because their ids come from the sample fill and are not
        // fixed here.
        work_ = FindGroupByName(L"Caf\u00e9 \U0001F600 work")->id;
        empty_ = FindGroupByName(L"Empty")->id;
    }

    // Replaces the selection with the URLs at the given visible rows and sets the focus row;
    // indices are read from visibleRows, which is why the tests call ShowAllRows after each edit.
    // For example, after deleting a the rows are c, b, d, so row 1 is b.
    void SelectRows(std::initializer_list<int> rows, int focus) {
        g_grid.selectedUrls.clear();
        for (int row : rows) g_grid.selectedUrls.insert(g_grid.visibleRows[row].url);
        g_grid.focusRow = focus;
    }

    int work_ = 0;
    int empty_ = 0;
};

}  // namespace

// Only one step is kept: the second Undo finds no older step and must leave the state after the
// first deletion in place, with a still gone and b back.
TEST_F(UndoTest, UndoTakesBackOnlyTheLastEditAndOnlyOnce) {
    SelectRows({1}, 1);
    DeleteSelectedUrls();  // a
    ShowAllRows();
    const UndoSnapshot afterFirst = TakeSnapshot();
    SelectRows({1}, 1);
    DeleteSelectedUrls();  // b
    ShowAllRows();

    Undo();
    ExpectSameState(TakeSnapshot(), afterFirst);
    EXPECT_EQ(EditCatalogue().allUrls.count(kA), 0u);
    EXPECT_EQ(EditCatalogue().allUrls.count(kB), 1u);

    Undo();
    ExpectSameState(TakeSnapshot(), afterFirst);
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(CanRedo());
}

TEST_F(UndoTest, RedoReturnsExactlyToTheStateAfterTheEdit) {
    g_grid.collapsedGroups = {empty_};
    SelectRows({0, 3}, 3);
    const UndoSnapshot before = TakeSnapshot();

    // Moves the selected rows 0 and 3 (c and d) into the work group.
    MoveUrlsToGroup(-1, work_);
    ShowAllRows();
    // The user then changes the view, which records no step of its own.
    g_grid.collapsedGroups = {work_, empty_};
    SelectRows({2}, 2);
    // Taken after the view change, so Redo has to bring back the collapsed groups and selection as
    // they stood when Undo was pressed, not as they were right after the move.
    const UndoSnapshot after = TakeSnapshot();

    Undo();
    ExpectSameState(TakeSnapshot(), before);
    Redo();
    ExpectSameState(TakeSnapshot(), after);
    EXPECT_TRUE(CanUndo());
    EXPECT_FALSE(CanRedo());

    Redo();  // a second redo has nothing left to do
    ExpectSameState(TakeSnapshot(), after);
}

TEST_F(UndoTest, EditMenuFollowsTheSlots) {
    struct Step {
        const char* name;
        void (*action)();
        bool canUndo, canRedo;
        const wchar_t* undoText;
        const wchar_t* redoText;
    };
    // The steps run in order, each on the state the previous one left, so each row's expected
    // flags and texts depend on the rows above it; an empty label leaves both menu items with
    // their bare texts.
    const Step steps[] = {
        {"fresh", [] {}, false, false, L"&Undo\tCtrl+Z", L"&Redo\tCtrl+Y"},
        {"after an edit", [] { PushUndo(L"Delete Group"); }, true, false, L"&Undo Delete Group\tCtrl+Z",
         L"&Redo\tCtrl+Y"},
        {"after undo", [] { Undo(); }, false, true, L"&Undo\tCtrl+Z", L"&Redo Delete Group\tCtrl+Y"},
        {"after redo", [] { Redo(); }, true, false, L"&Undo Delete Group\tCtrl+Z", L"&Redo\tCtrl+Y"},
        {"an edit without a label", [] { PushUndo(L""); }, true, false, L"&Undo\tCtrl+Z", L"&Redo\tCtrl+Y"},
        {"its undo", [] { Undo(); }, false, true, L"&Undo\tCtrl+Z", L"&Redo\tCtrl+Y"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(CanUndo(), step.canUndo);
        EXPECT_EQ(CanRedo(), step.canRedo);
        EXPECT_EQ(UndoMenuText(), step.undoText);
        EXPECT_EQ(RedoMenuText(), step.redoText);
    }
}

// An edit made after Undo records a new step that replaces the redo step, so the following Redo
// must leave the state alone.
TEST_F(UndoTest, AnEditAfterUndoDropsTheRedoStep) {
    SelectRows({1}, 1);
    DeleteSelectedUrls();
    Undo();
    ASSERT_TRUE(CanRedo());
    ShowAllRows();
    MoveUrlsToGroup(0, work_);
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(UndoMenuText(), L"&Undo Move to Group\tCtrl+Z");
    const UndoSnapshot afterMove = TakeSnapshot();
    Redo();
    ExpectSameState(TakeSnapshot(), afterMove);
}

// The group id counter is part of the snapshot, so after Undo removes "Later", the next group
// created gets the same id back.
TEST_F(UndoTest, UndoHandsOutTheRemovedGroupsIdAgain) {
    PushUndo(L"Add Group");
    const int id = CreateGroup(L"Later");
    Undo();
    EXPECT_EQ(FindGroupByName(L"Later"), nullptr);
    EXPECT_EQ(CreateGroup(L"Again"), id);
}

// The snapshot is taken before the capture, so Undo has to remove the captured URL from allUrls,
// createdAt and every group's list.
TEST_F(UndoTest, UrlCapturedAfterTheStepIsGoneAfterUndo) {
    PushUndo(L"Pin");
    const std::vector<std::wstring> filed = FileUrlsFromText(L"see https://captured.example/page");
    ASSERT_EQ(filed.size(), 1u);
    Undo();
    EXPECT_EQ(EditCatalogue().allUrls.count(filed[0]), 0u);
    EXPECT_EQ(EditCatalogue().createdAt.count(filed[0]), 0u);
    for (const UrlGroup& group : EditCatalogue().groups)
        EXPECT_EQ(std::count(group.urls.begin(), group.urls.end(), filed[0]), 0) << "group " << group.id;
}

TEST_F(UndoTest, UndoAndRedoWriteTheRestoredCatalogue) {
    const AppState before = EditCatalogue();
    SelectRows({0, 2}, 0);
    DeleteSelectedUrls();
    // Saved after the delete, so the load below can only find the earlier catalogue if Undo itself
    // wrote it.
    SaveCatalogue();
    const AppState after = EditCatalogue();

    Undo();
    const AppState restored = EditCatalogue();
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), before);

    // Puts back the in-memory catalogue as Undo left it, so Redo starts from that state whatever
    // the load changed.
    EditCatalogue() = restored;
    Redo();
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), after);
}

// Rules and settings lie outside the snapshot: after Undo they keep the values set after the step,
// while the tag list goes back to the sample's three names.
TEST_F(UndoTest, RulesAndSettingsStayAsTheyAreAcrossUndo) {
    PushUndo(L"Add Tag");
    EditCatalogue().autoTagRules.push_back({L"new", L"Fresh"});
    EditCatalogue().autoGroupRules.clear();
    EditCatalogue().tagNames.push_back(L"Fresh");
    g_settings.sortColumn = 3;
    const auto tagRules = EditCatalogue().autoTagRules;

    Undo();
    // Read before the reset, so the default is restored even if an expectation below fails.
    const int sortColumn = g_settings.sortColumn;
    g_settings.sortColumn = -1;  // back to the default before anything can fail
    EXPECT_EQ(sortColumn, 3);
    EXPECT_EQ(EditCatalogue().tagNames.size(), 3u);  // the tag itself is part of the step
    ASSERT_EQ(EditCatalogue().autoTagRules.size(), tagRules.size());
    EXPECT_EQ(EditCatalogue().autoTagRules.back().pattern, L"new");
    EXPECT_TRUE(EditCatalogue().autoGroupRules.empty());
}

// Restoring a default-constructed snapshot, then undoing and redoing with no recorded step, must
// change nothing and must not create the database file.
TEST_F(UndoTest, RestoringAnEmptySnapshotChangesAndWritesNothing) {
    const UndoSnapshot before = TakeSnapshot();
    RestoreSnapshot(UndoSnapshot{});
    Undo();
    Redo();
    ExpectSameState(TakeSnapshot(), before);
    EXPECT_FALSE(std::filesystem::exists(dbPath_));
}
