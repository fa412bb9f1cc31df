// The status bar's counters and the grid's folded search texts are kept as
// the catalogue, the rows and the selection change, instead of being counted
// or folded from the whole catalogue each time. After every user action of a
// long session they must equal what a count and a fold from nothing give.
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "FoldedTextsCheck.h"
#include "app/DatabaseCommands.h"
#include "capture/ClipboardCapture.h"
#include "formats/BackupCommands.h"
#include "grid/CellEditor.h"
#include "grid/Columns.h"
#include "grid/FilterBar.h"
#include "grid/GridInternal.h"
#include "grid/GroupOperations.h"
#include "grid/RowTextCache.h"
#include "grid/SearchBox.h"
#include "grid/StatusBar.h"
#include "grid/VisibleRows.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueEdits.h"
#include "model/UrlTextChanges.h"
#include "ui/CommandIds.h"

namespace {

// Every URL in these tests comes from here, so PageUrl(1) and PageUrl(11) differ only in their
// number, and each contains the word "page" that the searches match.
std::wstring PageUrl(int n) { return L"https://kept.example/page/" + std::to_wstring(n); }

// The status text as its definition counts it, walking everything.
std::wstring StatusCountedFromNothing() {
    // Selected counts only visible rows whose URL is in `selectedUrls`, so a URL that is selected
    // but hidden by a search, a filter or a collapsed group adds nothing.
    long long selected = 0, valid = 0, invalid = 0, opened = 0;
    for (const VisibleRow& row : g_grid.visibleRows) selected += g_grid.selectedUrls.count(row.url);
    for (const auto& [url, status] : EditCatalogue().validationStatus) {
        // A verdict with an empty status, or one left for a URL that is no longer in `allUrls`
        // (after a delete or a replacing import), is skipped.
        if (status.empty() || !EditCatalogue().allUrls.count(url)) continue;
        // Each comparison adds 0 or 1. A status whose first character is neither mark counts as
        // neither valid nor invalid.
        valid += status[0] == L'\u2714';
        invalid += status[0] == L'\u2718';
    }
    // Opened is the sum of every entry in `openCounts`, so the two AddOpen calls on PageUrl(3)
    // below add 2.
    for (const auto& [url, opens] : EditCatalogue().openCounts) opened += opens;
    const auto piece = [](const wchar_t* label, long long value) { return label + std::to_wstring(value); };
    // The labels, the separators and their order must match the status bar text character for
    // character, because the test compares whole strings. The text ends with the filter summary.
    return piece(L"Total: ", EditCatalogue().allUrls.size()) + piece(L"  |  Visible: ", g_grid.visibleRows.size()) +
           piece(L"  |  Selected: ", selected) + piece(L"  |  Valid: ", valid) +
           piece(L"  |  Invalid: ", invalid) + piece(L"  |  Groups: ", EditCatalogue().groups.size()) +
           piece(L"  |  Tags: ", EditCatalogue().tagNames.size()) + piece(L"  |  Opened: ", opened) +
           piece(L"  |  Pinned: ", EditCatalogue().pinnedUrls.size()) +
           piece(L"  |  Reminders: ", EditCatalogue().reminderDates.size()) + L"  |  " + BuildFilterSummary();
}

// Used only in failure messages: each wide character is converted to char on its own, which keeps
// ASCII text readable.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Helpers that act the way a user, the clipboard or a finished check would, so the kept counts are
// changed through the program's own paths.
class KeptCountsTest : public CatalogueCommandTest {
   protected:
    // A click on the row showing `url`, with the keys held.
    void ClickRow(const std::wstring& url, UINT keys = 0) {
        // The row's line on the screen. If the line lies above `topLine`, the helper fails,
        // because no y position on the page would reach it.
        const int line = DisplayLineOfRow(RowOf(url));
        ASSERT_GE(line, g_grid.topLine) << Narrow(url) << " is on no line of the page";
        const int y = kGridHeaderHeight + (line - g_grid.topLine) * kGridLineHeight + kGridLineHeight / 2;
        // Both a button-down and a button-up are sent. The held keys go in wParam, so MK_CONTROL
        // and MK_SHIFT reach the grid's click handling as real modifier state.
        SendMessageW(g_gridWindow, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(300, y));
        SendMessageW(g_gridWindow, WM_LBUTTONUP, keys, MAKELPARAM(300, y));
    }
    void Capture(const std::wstring& url) {
        ASSERT_TRUE(SetClipboardText(nullptr, url));
        // Sending WM_CLIPBOARDUPDATE directly runs the capture at once, without waiting for the
        // system's own notification.
        SendMessageW(g_mainWindow, WM_CLIPBOARDUPDATE, 0, 0);
    }
    // As a finished check stores its verdict: the verdict, then the rows.
    static void Verdict(const std::wstring& url, const wchar_t* status) {
        // The verdict is stored before the grid is refreshed, so the refresh sees the new status.
        SetValidationStatus(url, status);
        RefreshGrid();
    }
    // Setting the edit's text is all that runs a search. The tests check `visibleRows` right after
    // this call, with no other step.
    static void Search(const wchar_t* text) { SetWindowTextW(g_searchEdit, text); }
};

// `what` labels the step in SCOPED_TRACE, so a failure names the action after which the counts
// drifted.
struct Action {
    const char* what;
    std::function<void()> run;
};

}  // namespace

TEST_F(KeptCountsTest, StatusTextAndFoldedTextsEqualAFreshCountAfterEveryAction) {
    // `File` returns the new group's id. Work holds pages 1 to 4 and Home holds pages 5 to 7.
    const int work = File(L"Work", {PageUrl(1), PageUrl(2), PageUrl(3), PageUrl(4)});
    const int home = File(L"Home", {PageUrl(5), PageUrl(6), PageUrl(7)});
    EditCatalogue().titles[PageUrl(2)] = L"Second Page Title";
    EditCatalogue().titles[PageUrl(6)] = L"Garden Notes";
    // The titles are written into the catalogue directly, so this refresh is what brings them into
    // the grid before any search folds them.
    RefreshGridWithColumns();
    const std::wstring backup = folder_ + L"\\backup.json";
    const std::wstring otherDb = folder_ + L"\\other.db";
    // A search builds the folded texts; from here on they are kept.
    Search(L"page");
    Search(L"");
    // The exports and database commands report what they did.
    UnexpectedDialogs messages;

    // The steps depend on the state earlier steps leave. The Ctrl-click that removes PageUrl(2)
    // needs the first click to have selected it, undo needs the delete before it, and the group
    // delete first expands Home again after it was collapsed.
    const Action actions[] = {
        {"a URL is copied and captured", [&] { Capture(PageUrl(8)); }},
        {"validation results arrive",
         [] {
             Verdict(PageUrl(1), L"\u2714 200 OK");
             Verdict(PageUrl(2), L"\u2718 404 Not Found");
             // After this step there are two valid verdicts and one invalid one, so the status
             // must read Valid: 2 and Invalid: 1.
             Verdict(PageUrl(5), L"\u2714 200 OK");
         }},
        {"a URL is opened",
         [] {
             AddOpen(PageUrl(3));
             AddOpen(PageUrl(3));
             // AddOpen does not refresh the grid itself, so the refresh is called here. Opened
             // goes from 0 to 2.
             RefreshGrid();
         }},
        {"a click selects a row", [&] { ClickRow(PageUrl(2)); }},
        {"a Ctrl-click adds a row", [&] { ClickRow(PageUrl(5), MK_CONTROL); }},
        {"a Ctrl-click takes one away again", [&] { ClickRow(PageUrl(2), MK_CONTROL); }},
        {"a Shift-click selects a range",
         [&] {
             ClickRow(PageUrl(1));
             // The plain click sets the anchor on PageUrl(1). The Shift-click then selects every
             // row in display order up to PageUrl(6), across the boundary between the two groups.
             ClickRow(PageUrl(6), MK_SHIFT);
         }},
        {"an arrow key moves the selection", [] { SendMessageW(g_gridWindow, WM_KEYDOWN, VK_DOWN, 0); }},
        {"a search hides rows", [] { Search(L"garden"); }},
        {"the selection is widened while the search hides most rows",
         [] {
             // Inserting into the set directly skips the selection code. The "garden" search shows
             // only PageUrl(6), so the hidden PageUrl(1) must not change the Selected count.
             g_grid.selectedUrls.insert(PageUrl(1));
             // Nothing else refreshes the status after the direct insert, so it is refreshed here.
             UpdateStatusBar();
         }},
        {"the search box is emptied", [] { Search(L""); }},
        {"a title is edited in place",
         [&] {
             BeginCellEdit(RowOf(PageUrl(3)), ColumnId::Title);
             SetWindowTextW(g_grid.editWindow, L"Edited Third");
             // Committing with true changes the title. That changes PageUrl(3)'s folded text and,
             // through its title, what a search can match.
             CommitInlineEdit(true);
         }},
        {"a URL is pinned", [] { SetPinned({PageUrl(4)}, true); }},
        {"a URL is given a new text",
         [&] {
             // PageUrl(1)'s entry in Work takes the text of PageUrl(11). The selection, verdict
             // and folded text kept under the old text must follow the change, or the counts will
             // differ.
             MoveUrlText(work, PageUrl(1), PageUrl(11));
             RefreshGrid();
         }},
        {"the selection is deleted",
         [&] {
             // A plain click leaves only PageUrl(11) selected, so the delete removes just that URL
             // and undo brings back just that URL.
             ClickRow(PageUrl(11));
             Command(IDM_DELETE_SELECTED);
         }},
        {"undo brings it back", [&] { Command(IDM_UNDO); }},
        {"a URL is moved to the other group",
         [&] {
             // Each pair names a URL and the group it is taken from. Work's PageUrl(4) moves to
             // Home, so Total stays the same while the groups change.
             MoveUrls({{work, PageUrl(4)}}, home);
             RefreshGrid();
         }},
        {"a group is collapsed",
         [&] {
             // Collapsing hides Home's rows: Visible drops and Total does not, and selected rows
             // inside Home stop counting.
             SetGroupCollapsed(home, true);
             UpdateStatusBar();
         }},
        {"a tag filter is chosen",
         [] {
             // The tag is added straight to the catalogue, so the combo has to be refilled before
             // "Later" can be found in it.
             EditCatalogue().tagNames.push_back(L"Later");
             EditCatalogue().urlTags[PageUrl(6)] = {L"Later"};
             FillTagFilterCombo();
             const LRESULT index =
                 SendMessageW(g_tagFilterCombo, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(L"Later"));
             // CB_SETCURSEL sends no selection-change notification, so the filter handler is
             // called by hand on the next line.
             SendMessageW(g_tagFilterCombo, CB_SETCURSEL, index, 0);
             OnFilterSelectionChanged(g_tagFilterCombo);
         }},
        {"a group is deleted",
         [&] {
             // Home is expanded again first, so the group delete is not checked while a collapse
             // is also hiding rows.
             SetGroupCollapsed(home, false);
             DeleteGroup(work);
         }},
        {"a backup replaces the catalogue",
         [&] {
             // The backup is written before PageUrl(9) exists. The replacing import therefore
             // drops PageUrl(9) and leaves its "timeout" verdict without a URL, which must no
             // longer count as Invalid.
             ExportJsonBackupTo(g_mainWindow, backup);
             Capture(PageUrl(9));
             Verdict(PageUrl(9), L"\u2718 timeout");
             // The callback answers the mode question directly with Replace, so no dialog opens.
             ImportJsonBackupFile(backup, [] { return std::optional<BackupMode>(BackupMode::Replace); });
         }},
        {"another database is opened",
         [&] {
             // After the save, PageUrl(10) is captured, and then the fixture's own database is
             // opened again. The catalogue changes under the kept counters, which must follow it.
             SaveDatabaseAsFile(g_mainWindow, otherDb);
             Capture(PageUrl(10));
             OpenDatabaseFile(g_mainWindow, dbPath_);
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        action.run();
        // The status is refreshed after every step, so the comparison sees current text even for
        // actions that do not refresh it themselves.
        UpdateStatusBar();
        // The expected side counts everything again from the catalogue and the rows. The streamed
        // message is built only when the comparison fails.
        EXPECT_EQ(StatusSlotText(0), StatusCountedFromNothing())
            << "shown:   " << Narrow(StatusSlotText(0))
            << "\ncounted: " << Narrow(StatusCountedFromNothing());
        // The kept folded texts must match a cache built from nothing for the same rows.
        ExpectSameFoldedTexts(CurrentRowTexts(), *BuildRowTextsAfresh());
    }
}

// A capture, a title edit or a delete of one URL changes the folded texts of
// that URL only: the kept texts are brought up to date, not folded again.
TEST_F(KeptCountsTest, OneChangedUrlUpdatesTheFoldedTextsInsteadOfRebuildingThem) {
    std::vector<std::wstring> urls;
    // Fifty URLs, page/0 to page/49, so a rebuild and an in-place update differ in the work they
    // do, while the result must be the same.
    for (int n = 0; n < 50; ++n) urls.push_back(PageUrl(n));
    const int work = File(L"Work", urls);
    Search(L"page");
    // This pair of searches builds the cache whose address is taken next.
    Search(L"");
    // Only the address is kept: the loop checks that every action still leaves this same cache
    // object in use, rather than a newly built one.
    const RowTextCache* kept = &CurrentRowTexts();

    const Action actions[] = {
        {"capture", [&] { Capture(PageUrl(100)); }},
        {"a fetched or edited title",
         [] {
             EditCatalogue().titles[PageUrl(7)] = L"A Title From The Page";
             // The title is written directly, so the program is told here that only PageUrl(7)'s
             // text changed.
             NoteUrlTextChanged(PageUrl(7));
             RefreshGrid();
         }},
        {"pin", [] { SetPinned({PageUrl(9)}, true); }},
        {"delete",
         [&] {
             RemoveUrls({PageUrl(3)});
             RefreshGrid();
         }},
        {"new text",
         [&] {
             MoveUrlText(work, PageUrl(4), PageUrl(104));
             RefreshGrid();
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        action.run();
        // The search makes the grid use the folded texts. The same address afterwards shows that
        // they were updated rather than replaced.
        Search(L"title");
        EXPECT_EQ(&CurrentRowTexts(), kept);
        ExpectSameFoldedTexts(CurrentRowTexts(), *BuildRowTextsAfresh());
        // Clearing the search shows every row again before the next action.
        Search(L"");
    }
    ASSERT_GE(RowOf(PageUrl(7)), 0);
    // The search is in lower case and the title is "A Title From The Page", so it matches only
    // through PageUrl(7)'s updated, folded title. Exactly one row is expected.
    Search(L"from the page");
    EXPECT_EQ(g_grid.visibleRows.size(), 1u);
}

namespace {

// The "Title" and URL widths that measuring the text of every visible row
// gives, before the share of the client width.
std::pair<int, int> WidthsMeasuredFromNothing() {
    std::vector<std::wstring> titles, urls;
    for (const VisibleRow& row : g_grid.visibleRows) {
        // The title column's text is taken from GetCellText, as the grid shows it, rather than
        // from `titles`. An edited or missing title is therefore measured as displayed.
        titles.push_back(GetCellText(row.url, ColumnId::Title, -1));
        urls.push_back(row.url);
    }
    // Each width is the widest text plus padding, with a floor. For example, a widest title of 70
    // pixels gives max(110, 120) = 120, and a widest URL of 300 gives 316.
    int title = std::max(WidestMeasuredText(titles) + 40, 120);
    int url = std::max(WidestMeasuredText(urls) + 16, 200);
    RECT client{};
    GetClientRect(g_gridWindow, &client);
    // The room is the client width less a vertical scroll bar.
    const int room = client.right - GetSystemMetrics(SM_CXVSCROLL);
    // Spare room goes to the URL column. With a title width of 150, a URL width of 250 and room of
    // 1500: 150 + 250 + 770 = 1170 is less than 1500, so the URL width becomes 1500 − 150 − 770 =
    // 580.
    if (title + url + 770 < room) url = room - title - 770;
    return {title, url};
}

// Builds `count` copies of `letter`. It is used to make one URL or title clearly the widest.
std::wstring Wide(wchar_t letter, int count) { return std::wstring(static_cast<size_t>(count), letter); }

}  // namespace

// The widest texts are kept rather than measured at every step; after a
// capture, an edit, a delete, a sort or a resize the automatic widths must
// still be those that measuring every row's text gives.
TEST_F(KeptCountsTest, AutomaticWidthsAfterEveryChangeEqualMeasuringEveryText) {
    // The stored widths are marked not valid, so the grid sizes the columns from their texts.
    // Those sizes are what the loop compares.
    g_settings.columnWidthsValid = false;
    // The 60 W's make PageUrl(1)'s URL the widest at the start.
    const int work = File(L"Work", {PageUrl(1) + L"/" + Wide(L'W', 60), PageUrl(2), PageUrl(3)});
    // The title of PageUrl(2) is the widest title at the start.
    EditCatalogue().titles[PageUrl(2)] = L"Title " + Wide(L'M', 50);
    RefreshGridWithColumns();

    const Action actions[] = {
        {"a wider URL is captured",
         [&] {
             // A URL with 90 W's becomes the new widest, so the URL width must grow.
             Capture(PageUrl(4) + L"/" + Wide(L'W', 90));
             RefreshGridWithColumns();
         }},
        {"a narrow URL is captured",
         [&] {
             // A narrow URL must leave both widths as they were.
             Capture(PageUrl(5));
             RefreshGridWithColumns();
         }},
        {"a title is edited wider",
         [&] {
             BeginCellEdit(RowOf(PageUrl(3)), ColumnId::Title);
             SetWindowTextW(g_grid.editWindow, (L"Edited " + Wide(L'M', 80)).c_str());
             // PageUrl(3)'s title becomes the widest title.
             CommitInlineEdit(true);
         }},
        {"the widest title is edited narrow",
         [&] {
             BeginCellEdit(RowOf(PageUrl(3)), ColumnId::Title);
             SetWindowTextW(g_grid.editWindow, L"Short");
             // The widest title is made narrow. The width must fall back to the next widest
             // remaining title, which takes more than remembering the largest width seen.
             CommitInlineEdit(true);
         }},
        {"the widest URL is deleted",
         [&] {
             // Removing the widest URL must shrink the URL width back to the 60-W URL of
             // PageUrl(1).
             RemoveUrls({PageUrl(4) + L"/" + Wide(L'W', 90)});
             RefreshGridWithColumns();
         }},
        {"the title column is sorted", [] { ApplyHeaderSortClick(ColumnId::Title); }},
        {"a search narrows the rows, the filter list is chosen again",
         [] {
             SetWindowTextW(g_searchEdit, L"page/2");
             // Only rows containing "page/2" stay visible, and the measure covers visible rows
             // only, so the widths follow the narrower set.
             OnFilterSelectionChanged(g_tagFilterCombo);
         }},
        {"the search box is emptied",
         [] {
             SetWindowTextW(g_searchEdit, L"");
             // AutoSizeColumns is called directly here, after all rows are visible again.
             AutoSizeColumns();
         }},
        {"the window is made wider",
         [] { SetWindowPos(g_mainWindow, nullptr, 0, 0, 1900, 700, SWP_NOZORDER | SWP_NOMOVE); }},
        {"a URL gets a new, wider text",
         [&] {
             // The new text is wider than any other URL, so the URL width must grow.
             MoveUrlText(work, PageUrl(5), PageUrl(5) + Wide(L'W', 120));
             RefreshGridWithColumns();
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        action.run();
        // The measurement is repeated after each action and compared with the widths stored in
        // `g_settings`.
        const auto [title, url] = WidthsMeasuredFromNothing();
        EXPECT_EQ(g_settings.columnWidths[ColumnId::Title], title);
        EXPECT_EQ(g_settings.columnWidths[ColumnId::Url], url);
    }
}
