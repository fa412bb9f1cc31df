// The in-place editor without a window: where its box goes over a cell or a
// group header line, how far a cell is scrolled into view, what a new URL
// text takes along, and which title texts change nothing.
#include <gtest/gtest.h>

#include "edit_test_support.h"
#include "grid/CellEditor.h"
#include "grid/GridInternal.h"
#include "url_text_support.h"

namespace {

// "#" [0,40), "Title" [40,240), "URL" [240,490), "Tags" [490,498).
GridColumnLayout FourColumns() {
    // Lays the four columns side by side from x = 0 in the order given, giving the ranges listed
    // above; a column not named here, such as Reminder, has no place.
    const int ids[] = {ColumnId::Id, ColumnId::Title, ColumnId::Url, ColumnId::Tags};
    const int widths[] = {40, 200, 250, 8};
    return MakeColumnLayout(ids, widths, 4);
}

TEST(CellEditorLayoutTest, TheBoxSitsInsideItsCellOnLinesBelowTheHeader) {
    const GridColumnLayout layout = FourColumns();
    // A case gives the column id, the line's top, scrollX and client height in client pixels, and
    // the expected box if any.
    struct Case {
        const char* name;
        int column, lineTop, scrollX, clientHeight;
        bool shown;
        RECT rect;
    } cases[] = {
        {"title: clear of the favicon", ColumnId::Title, 28, 0, 300, true, {64, 31, 236, 49}},
        {"url: four pixels in", ColumnId::Url, 52, 0, 300, true, {244, 55, 486, 73}},
        {"scrolled columns move the box", ColumnId::Url, 52, 100, 300, true, {144, 55, 386, 73}},
        {"a cell too narrow still gets 24 pixels", ColumnId::Tags, 28, 0, 300, true, {494, 31, 518, 49}},
        {"line top 27 is under the header", ColumnId::Title, 27, 0, 300, false, {}},
        {"line top at the client bottom is off screen", ColumnId::Title, 300, 0, 300, false, {}},
        {"the last partly visible line still counts",
         ColumnId::Title,
         299,
         0,
         300,
         true,
         {64, 302, 236, 320}},
        {"a hidden column has no box", ColumnId::Reminder, 28, 0, 300, false, {}},
    };
    // Lines show when their top is at least 28 and below the client height: 27 and 300 of 300 get
    // no box, while 299 gets one reaching 320, below the client area. Tags, 8 pixels wide, still
    // gets a 24-pixel box from 494 to 518.
    for (const Case& c : cases) {
        const std::optional<RECT> rect =
            CellEditorRect(layout, c.column, c.lineTop, c.scrollX, c.clientHeight);
        ASSERT_EQ(rect.has_value(), c.shown) << c.name;
        if (!rect) continue;
        EXPECT_EQ(rect->left, c.rect.left) << c.name;
        EXPECT_EQ(rect->top, c.rect.top) << c.name;
        EXPECT_EQ(rect->right, c.rect.right) << c.name;
        EXPECT_EQ(rect->bottom, c.rect.bottom) << c.name;
    }
}

// The group name box starts at x = 28, right of the expand box, and ends 4 pixels short of the
// client width (600 gives 596) but is never narrower than 24 pixels (a 40-wide client gives 28 +
// 24 = 52); lines at 10 or at the client height get none.
TEST(CellEditorLayoutTest, TheGroupBoxSpansTheHeaderLineRightOfTheExpandBox) {
    struct Case {
        int lineTop, clientWidth, clientHeight;
        bool shown;
        int right;
    } cases[] = {{28, 600, 300, true, 596},
                 {28, 40, 300, true, 52},
                 {10, 600, 300, false, 0},
                 {300, 600, 300, false, 0}};
    for (const Case& c : cases) {
        const std::optional<RECT> rect = GroupEditorRect(c.lineTop, c.clientWidth, c.clientHeight);
        ASSERT_EQ(rect.has_value(), c.shown) << c.lineTop << " " << c.clientWidth;
        if (!rect) continue;
        EXPECT_EQ(rect->left, 28);
        EXPECT_EQ(rect->right, c.right);
        EXPECT_EQ(rect->top, c.lineTop + 3);
        EXPECT_EQ(rect->bottom, c.lineTop + 21);
    }
}

// Positions index the layout from 0, so 1 is Title [40,240) and 2 is URL [240,490). A visible
// column keeps scrollX; one cut off on the left brings its left edge to the view's (40); otherwise
// its right edge meets the view's right, 490 - 300 = 190, which also wins when the column is wider
// than the view, 490 - 100 = 390. An unknown position keeps scrollX.
TEST(CellEditorLayoutTest, ACellIsScrolledIntoViewWithTheLeastMovement) {
    const GridColumnLayout layout = FourColumns();
    struct Case {
        const char* name;
        int pos, scrollX, clientWidth, expected;
    } cases[] = {
        {"already in view", 1, 0, 300, 0},
        {"left of the view: its left edge", 1, 100, 300, 40},
        {"right of the view: its right edge at the view's", 2, 0, 300, 190},
        {"wider than the view: its right edge wins", 2, 0, 100, 390},
        {"no such position", 7, 55, 300, 55},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollXShowingColumn(layout, c.pos, c.scrollX, c.clientWidth), c.expected) << c.name;
}

const std::wstring kOld = L"https://old.example/page", kNew = L"https://new.example/page";
const std::wstring kOther = L"https://other.example/", kThird = L"https://third.example/";

// Each test starts with the default group first and Work second, holding kOther, kOld and kThird
// in that order, so Work is groups[1] and kOld sits between two URLs whose places must not shift.
class CellEditCommitTest : public EditTest {
   protected:
    void SetUp() override {
        EditTest::SetUp();
        inbox_ = DefaultGroupId();
        work_ = CreateGroup(L"Work");
        for (const std::wstring& url : {kOther, kOld, kThird}) AddUrlToGroup(work_, url);
        ShowAllRows();
    }

    // The editor's target as BeginCellEdit leaves it, without a box.
    static void EditCell(const std::wstring& url, int column) {
        // No break: the last row showing the URL sets editRow, and a URL not shown leaves editRow
        // as it was.
        for (size_t row = 0; row < g_grid.visibleRows.size(); ++row)
            if (g_grid.visibleRows[row].url == url) g_grid.editRow = static_cast<int>(row);
        g_grid.editColumn = column;
        g_grid.editGroupId = -1;
        g_grid.editUrl = url;
    }

    int inbox_ = 0;
    int work_ = 0;
};

TEST_F(CellEditCommitTest, ANewUrlTextTakesEveryAttributeAlongAndKeepsItsPlace) {
    EditCatalogue().titles[kOld] = L"Old page";
    EditCatalogue().createdAt[kOld] = L"2020-01-01 00:00:00";
    EditCatalogue().updatedAt[kOld] = L"2020-02-02 00:00:00";
    EditCatalogue().validationStatus[kOld] = L"\u2714 200";
    EditCatalogue().openCounts[kOld] = 7;
    EditCatalogue().lastOpenedAt[kOld] = L"2021-03-03 00:00:00";
    EditCatalogue().pinnedUrls.insert(kOld);
    EditCatalogue().reminderDates[kOld] = L"2030-01-01 09:00";
    EditCatalogue().reminderActions[kOld] = ReminderAction::Both;
    EditCatalogue().reminderRepeats[kOld] = ReminderRepeat::Weekly;
    EditCatalogue().urlTags[kOld] = {L"news", L"later"};
    g_grid.selectedUrls = {kOld};
    // A copy to compare against, since every entry under kOld is gone after the move.
    const AppState before = EditCatalogue();

    // The move replaces kOld by kNew at the same index in Work and carries every per-URL entry and
    // the selection across, leaving nothing under kOld; only updatedAt gets a new value.
    ASSERT_TRUE(MoveUrlText(work_, kOld, kNew));

    EXPECT_EQ(EditCatalogue().groups[1].urls, (std::vector<std::wstring>{kOther, kNew, L"https://third.example/"}));
    EXPECT_FALSE(EditCatalogue().allUrls.count(kOld));
    EXPECT_TRUE(EditCatalogue().allUrls.count(kNew));
    EXPECT_EQ(EditCatalogue().titles[kNew], before.titles.at(kOld));
    EXPECT_EQ(EditCatalogue().createdAt[kNew], before.createdAt.at(kOld));
    EXPECT_EQ(EditCatalogue().validationStatus[kNew], before.validationStatus.at(kOld));
    EXPECT_EQ(EditCatalogue().openCounts[kNew], 7);
    EXPECT_EQ(EditCatalogue().lastOpenedAt[kNew], before.lastOpenedAt.at(kOld));
    EXPECT_TRUE(EditCatalogue().pinnedUrls.count(kNew));
    EXPECT_EQ(EditCatalogue().reminderDates[kNew], before.reminderDates.at(kOld));
    EXPECT_EQ(EditCatalogue().reminderActions[kNew], ReminderAction::Both);
    EXPECT_EQ(EditCatalogue().reminderRepeats[kNew], ReminderRepeat::Weekly);
    EXPECT_EQ(EditCatalogue().urlTags[kNew], before.urlTags.at(kOld));
    EXPECT_EQ(g_grid.selectedUrls, std::set<std::wstring>{kNew});
    EXPECT_EQ(EditCatalogue().updatedAt[kNew].size(), 19u);
    EXPECT_NE(EditCatalogue().updatedAt[kNew], before.updatedAt.at(kOld)) << "the edit is stamped now";
    for (auto* map : {&EditCatalogue().validationStatus, &EditCatalogue().reminderDates})
        EXPECT_FALSE(map->count(kOld));
    for (auto* map : {&EditCatalogue().titles, &EditCatalogue().createdAt, &EditCatalogue().updatedAt,
                      &EditCatalogue().lastOpenedAt})
        EXPECT_FALSE(map->count(kOld));
    EXPECT_FALSE(EditCatalogue().openCounts.count(kOld) || EditCatalogue().pinnedUrls.count(kOld) || EditCatalogue().urlTags.count(kOld) ||
                 EditCatalogue().reminderActions.count(kOld) || EditCatalogue().reminderRepeats.count(kOld));
}

// A URL deleted earlier leaves its entries behind until the next start; a
// URL renamed to that text keeps its own attributes, not the left-overs.
TEST_F(CellEditCommitTest, LeftOverEntriesUnderTheNewTextAreNotInherited) {
    // Entries under kNew before it is filed; after the move kNew carries only what kOld had, and
    // kOld had none of these.
    EditCatalogue().titles[kNew] = L"stale title";
    EditCatalogue().reminderDates[kNew] = L"2001-01-01 01:01";
    EditCatalogue().pinnedUrls.insert(kNew);
    EditCatalogue().urlTags[kNew] = {L"stale"};
    ASSERT_TRUE(MoveUrlText(work_, kOld, kNew));
    EXPECT_FALSE(EditCatalogue().titles.count(kNew));
    EXPECT_FALSE(EditCatalogue().reminderDates.count(kNew));
    EXPECT_FALSE(EditCatalogue().pinnedUrls.count(kNew));
    EXPECT_FALSE(EditCatalogue().urlTags.count(kNew));
}

TEST_F(CellEditCommitTest, ANewUrlTextIsRefusedWhenItCannotBeFiled) {
    // Every refusal must leave the URL set and Work's list as they were.
    const AppState before = EditCatalogue();
    EXPECT_FALSE(MoveUrlText(work_, kOld, kOther)) << "already filed";
    EXPECT_FALSE(MoveUrlText(work_, kOld, L"")) << "empty";
    // kOld is filed in Work, not in the default group.
    EXPECT_FALSE(MoveUrlText(inbox_, kOld, kNew)) << "not in that group";
    EXPECT_FALSE(MoveUrlText(999, kOld, kNew)) << "no such group";
    EXPECT_EQ(EditCatalogue().allUrls, before.allUrls);
    EXPECT_EQ(GroupUrls()[1], before.groups[1].urls);
}

TEST_F(CellEditCommitTest, TitleTextsThatChangeNothingRecordNoUndoStep) {
    EditCatalogue().titles[kOther] = L"Other";
    struct Case {
        const char* name;
        const std::wstring& url;
        std::wstring text;
    } cases[] = {
        {"empty text keeps the title", kOther, L""},
        {"the title itself", kOther, L"Other"},
        {"the URL typed over an untitled URL", kOld, kOld},
    };
    // CommitTitleEdit still reports success for these texts but records no undo step; after all
    // three, titles hold only the entry set above and nothing is stamped in updatedAt.
    for (const Case& c : cases) {
        EditCell(c.url, ColumnId::Title);
        EXPECT_TRUE(CommitTitleEdit(c.text)) << c.name;
        EXPECT_FALSE(CanUndo()) << c.name;
    }
    EXPECT_EQ(EditCatalogue().titles, (std::map<std::wstring, std::wstring>{{kOther, L"Other"}}));
    EXPECT_TRUE(EditCatalogue().updatedAt.empty());
}

TEST_F(CellEditCommitTest, ANewTitleIsStampedSavedAndUndoable) {
    EditCell(kOld, ColumnId::Title);
    ASSERT_TRUE(CommitTitleEdit(L"Fresh title"));
    EXPECT_EQ(EditCatalogue().titles[kOld], L"Fresh title");
    EXPECT_EQ(EditCatalogue().updatedAt[kOld].size(), 19u);
    EXPECT_EQ(UndoMenuText(), L"&Undo Edit Title\tCtrl+Z");
    // A fresh load reads the new title back, so the commit also saved the catalogue.
    EXPECT_EQ(LoadIntoFreshCatalogue().titles[kOld], L"Fresh title");
}

// The row index is a hint: after the rows were rebuilt in another order the
// commit still edits the URL the editor was opened on.
TEST_F(CellEditCommitTest, TheCommitEditsTheUrlTheEditorWasOpenedOnAfterTheRowsMoved) {
    EditCell(kOld, ColumnId::Url);
    // Reversing the rows leaves editRow a stale hint; the commit must follow editUrl, which is
    // kOld.
    std::reverse(g_grid.visibleRows.begin(), g_grid.visibleRows.end());
    // kNew takes kOld's place between kOther and kThird, and the undo entry is named for the URL
    // edit.
    ASSERT_TRUE(CommitUrlEdit(kNew));
    EXPECT_EQ(EditCatalogue().groups[1].urls, (std::vector<std::wstring>{kOther, kNew, L"https://third.example/"}));
    EXPECT_EQ(UndoMenuText(), L"&Undo Edit URL\tCtrl+Z");
}

}  // namespace
