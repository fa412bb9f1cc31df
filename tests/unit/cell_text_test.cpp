// The text of every cell, as shown, searched, sorted and exported.
#include "grid/Columns.h"
#include "grid/VisibleRows.h"
#include "grid_test_support.h"

namespace {

// Adds no members of its own, so it only gives the cell-text tests a name under the GridRowsTest
// fixture.
class CellTextTest : public GridRowsTest {};

// In the first test kFull gets a value in every catalogue map the columns read, while kBare gets
// none, so kBare's cases show the fallback text of each column.
const std::wstring kFull = L"https://full.example/";
const std::wstring kBare = L"https://bare.example/";

TEST_F(CellTextTest, EveryColumnOfAFullAndABareUrl) {
    EditCatalogue().titles[kFull] = L"Full page";
    // The tags are stored as b then a, and the expected "b, a" shows they are joined with a comma
    // and a space in stored order, not sorted.
    EditCatalogue().urlTags[kFull] = {L"b", L"a"};
    EditCatalogue().createdAt[kFull] = L"2024-01-02 03:04:05";
    EditCatalogue().updatedAt[kFull] = L"2024-02-03 04:05:06";
    EditCatalogue().validationStatus[kFull] = L"\x2714 200";
    EditCatalogue().openCounts[kFull] = 12;
    EditCatalogue().lastOpenedAt[kFull] = L"2024-03-04 05:06:07";
    // The due text, the action and the repeat combine into one Reminder cell: the due text, the
    // action name in brackets, then a space and the repeat symbol followed directly by the repeat
    // name.
    EditCatalogue().reminderDates[kFull] = L"2024-06-01 09:30";
    EditCatalogue().reminderActions[kFull] = ReminderAction::Open;
    EditCatalogue().reminderRepeats[kFull] = ReminderRepeat::Daily;
    struct Case {
        const std::wstring* url;
        int column;
        int row;
        std::wstring text;
    };
    // The row argument only matters for the Id column, which shows row + 1: row 2 gives "3" and
    // row 0 gives "1", while any negative row, -1 or -7 alike, gives "0". Column 10 and column -1
    // lie outside the ten columns and give empty text.
    const Case cases[] = {
        {&kFull, ColumnId::Id, 2, L"3"},
        {&kFull, ColumnId::Id, 0, L"1"},
        {&kFull, ColumnId::Id, -1, L"0"},
        {&kFull, ColumnId::Id, -7, L"0"},
        {&kFull, ColumnId::Title, -1, L"Full page"},
        {&kFull, ColumnId::Url, -1, kFull},
        {&kFull, ColumnId::Tags, -1, L"b, a"},
        {&kFull, ColumnId::Created, -1, L"2024-01-02 03:04:05"},
        {&kFull, ColumnId::Updated, -1, L"2024-02-03 04:05:06"},
        {&kFull, ColumnId::Valid, -1, L"\x2714 200"},
        {&kFull, ColumnId::Opens, -1, L"12"},
        {&kFull, ColumnId::LastOpened, -1, L"2024-03-04 05:06:07"},
        {&kFull, ColumnId::Reminder, -1, L"2024-06-01 09:30 [Open] \U0001F501Daily"},
        {&kFull, 10, -1, L""},
        {&kFull, -1, -1, L""},
        {&kBare, ColumnId::Title, -1, kBare},
        {&kBare, ColumnId::Tags, -1, L""},
        {&kBare, ColumnId::Created, -1, L""},
        {&kBare, ColumnId::Updated, -1, L""},
        {&kBare, ColumnId::Valid, -1, L""},
        {&kBare, ColumnId::Opens, -1, L"0"},
        {&kBare, ColumnId::LastOpened, -1, L""},
        {&kBare, ColumnId::Reminder, -1, L""},
    };
    // The streamed message names the URL, column and row, so a failing entry of the table can be
    // found.
    for (const Case& c : cases)
        EXPECT_EQ(GetCellText(*c.url, c.column, c.row), c.text)
            << testing::PrintToString(*c.url) << " column " << c.column << " row " << c.row;
}

// An empty title falls back to the URL just as a missing one does. A negative open count is
// printed as stored, with no clamping to zero. An empty tag list gives empty text, and a single
// tag gets no separator.
TEST_F(CellTextTest, EmptyTitleShowsTheUrlAndNegativeCountsShowAsStored) {
    EditCatalogue().titles[kBare] = L"";
    EditCatalogue().openCounts[kBare] = -3;
    EditCatalogue().urlTags[kBare] = {};
    EXPECT_EQ(GetCellText(kBare, ColumnId::Title, -1), kBare);
    EXPECT_EQ(GetCellText(kBare, ColumnId::Opens, -1), L"-3");
    EXPECT_EQ(GetCellText(kBare, ColumnId::Tags, -1), L"");
    EditCatalogue().urlTags[kBare] = {L"only"};
    EXPECT_EQ(GetCellText(kBare, ColumnId::Tags, -1), L"only");
}

TEST_F(CellTextTest, ReminderSuffixes) {
    const std::wstring due = L"2024-06-01 09:30";
    // -1 marks a case where the map gets no entry at all, which differs from storing the value 0.
    const int none = -1;  // no map entry
    struct Case {
        int action;
        int repeat;
        std::wstring suffix;
    };
    // A missing action and action 0 both show Notify, and action 7, beyond the named values, also
    // falls back to Notify. Repeat 1, 2 and 3 add Daily, Weekly and Monthly, while a missing
    // repeat, repeat 0 and repeat 9 add nothing after the action.
    const Case cases[] = {
        {none, none, L" [Notify]"},
        {0, 0, L" [Notify]"},
        {1, none, L" [Open]"},
        {2, none, L" [Both]"},
        {7, none, L" [Notify]"},
        {0, 1, L" [Notify] \U0001F501Daily"},
        {2, 2, L" [Both] \U0001F501Weekly"},
        {1, 3, L" [Open] \U0001F501Monthly"},
        {1, 9, L" [Open]"},
    };
    for (const Case& c : cases) {
        // The whole catalogue is reset for each case, so a map entry stored by an earlier case
        // cannot change this case's text.
        EditCatalogue() = AppState{};
        EditCatalogue().reminderDates[kFull] = due;
        if (c.action != none) EditCatalogue().reminderActions[kFull] = static_cast<ReminderAction>(c.action);
        if (c.repeat != none) EditCatalogue().reminderRepeats[kFull] = static_cast<ReminderRepeat>(c.repeat);
        EXPECT_EQ(GetCellText(kFull, ColumnId::Reminder, -1), due + c.suffix)
            << "action " << c.action << " repeat " << c.repeat;
    }
    // The symbol is one character outside the basic plane: two code units.
    EXPECT_EQ(std::wstring(L"\U0001F501"), std::wstring(L"\xD83D\xDD01"));
    EditCatalogue().reminderDates[kFull] = L"";  // an empty due text is no reminder
    EXPECT_EQ(GetCellText(kFull, ColumnId::Reminder, -1), L"");
}

// GetRowCellText finds the URL at a visible row and formats it with that row. Row 2 holds the
// third URL, so its Id is "3". Row 3, one past the last of three, and row -1 give empty text
// instead of failing.
TEST_F(CellTextTest, RowCellTextUsesTheVisibleRow) {
    AddGroup(L"G", {L"https://a/", L"https://b/", L"https://c/"});
    EditCatalogue().titles[L"https://c/"] = L"Third";
    // The cells are read from the rebuilt row list, so the rebuild comes after the group and the
    // title are set.
    RebuildVisibleRows();
    EXPECT_EQ(GetRowCellText(2, ColumnId::Id), L"3");
    EXPECT_EQ(GetRowCellText(2, ColumnId::Title), L"Third");
    EXPECT_EQ(GetRowCellText(0, ColumnId::Url), L"https://a/");
    EXPECT_EQ(GetRowCellText(3, ColumnId::Url), L"");
    EXPECT_EQ(GetRowCellText(-1, ColumnId::Url), L"");
}

// Each entry of kColumnTable must sit at the index equal to its id, so the table can be indexed by
// ColumnId directly. Default widths must match the Settings defaults. Title and Url are left out
// of the sum because their autoWidth is not tied to the default; every other autoWidth must equal
// its default and add up to kFixedAutoWidthSum.
TEST(ColumnTable, TitlesAndWidthsByColumnId) {
    const wchar_t* titles[] = {L"#",       L"Title", L"URL",        L"Tags",        L"Created",
                               L"Updated", L"Valid", L"Open Count", L"Last Opened", L"Reminder"};
    const Settings defaults;
    int fixedSum = 0;
    for (int id = 0; id < kColumnCount; ++id) {
        EXPECT_EQ(kColumnTable[id].id, id);
        EXPECT_STREQ(kColumnTable[id].title, titles[id]);
        EXPECT_STREQ(ColumnTitle(id), titles[id]);
        EXPECT_EQ(kColumnTable[id].defaultWidth, defaults.columnWidths[id]) << id;
        if (id != ColumnId::Title && id != ColumnId::Url) {
            EXPECT_EQ(kColumnTable[id].autoWidth, kColumnTable[id].defaultWidth) << id;
            fixedSum += kColumnTable[id].autoWidth;
        }
    }
    EXPECT_EQ(fixedSum, kFixedAutoWidthSum);
    // Id 10 is one past the last of the ten columns and gives an empty title rather than a null
    // pointer.
    EXPECT_STREQ(ColumnTitle(10), L"");
}

}  // namespace
