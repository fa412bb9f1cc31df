// The filter bar and the status bar of the running main window: the status
// text, the filter lists and their restore at start-up, search typing and the
// clear button.
#include <algorithm>
#include <functional>
#include <vector>

#include "GuiFixture.h"
#include "WindowProbe.h"
#include "grid/FilterBar.h"
#include "grid/SearchBox.h"
#include "grid/StatusBar.h"
#include "storage/Database.h"

namespace {

// The tests search for "alpha", "beta" and "gamma" and expect each text to leave only its own URL.
const std::wstring kAlpha = L"https://alpha.example/";
const std::wstring kBeta = L"https://beta.example/";
const std::wstring kGamma = L"https://gamma.example/";
// One letter plus 299 x's makes 300 characters, more than 255. The restore cases check that a
// stored tag of this length is matched whole, and that its first 255 characters alone match
// nothing.
const std::wstring kLongTag = L"L" + std::wstring(299, L'x');

// Builds on the main-window fixture. The helpers read the grid's rows and the combo boxes through
// their window messages, so the checks see what the controls actually hold.
class FilterBarTest : public MainWindowTest {
   protected:
    // The database as an earlier run left it: three URLs, three tags (one of
    // 300 characters) and reminders in the far past and future.
    void SeedCatalogue() {
        // Starts from an empty catalogue so the seeded state is the whole state.
        EditCatalogue() = AppState{};
        const int inbox = DefaultGroupId();
        for (const std::wstring& url : {kAlpha, kBeta, kGamma}) AddUrlToGroup(inbox, url);
        EditCatalogue().tagNames = {L"Home", L"Work", kLongTag};
        // Each URL has one tag: Alpha has Work, Beta has Home and Gamma has the long tag. So any
        // single tag filter leaves exactly one URL.
        EditCatalogue().urlTags = {{kAlpha, {L"Work"}}, {kBeta, {L"Home"}}, {kGamma, {kLongTag}}};
        // Beta's reminder lies in the past and the other two lie in the future. Due / Overdue
        // therefore leaves only Beta, and Upcoming leaves only Alpha and Gamma.
        EditCatalogue().reminderDates = {
            {kAlpha, L"2999-01-01 09:00"}, {kBeta, L"2000-01-01 09:00"}, {kGamma, L"2999-06-01 09:00"}};
        EditCatalogue().reminderActions = {{kAlpha, ReminderAction::Notify},
                                 {kBeta, ReminderAction::Notify},
                                 {kGamma, ReminderAction::Notify}};
        SaveCatalogue();
        // Emptied again after saving. The three URLs a later StartWindow shows must then have been
        // read back from the database.
        EditCatalogue() = AppState{};
    }

    // Sorted so that comparisons ignore the order in which the grid shows its rows.
    static std::vector<std::wstring> VisibleUrls() {
        std::vector<std::wstring> urls;
        for (const VisibleRow& row : g_grid.visibleRows) urls.push_back(row.url);
        std::sort(urls.begin(), urls.end());
        return urls;
    }

    static std::vector<std::wstring> Entries(HWND combo) {
        std::vector<std::wstring> entries;
        // Entries are read in list order, so comparing the result also checks the order of the
        // list.
        const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) entries.push_back(ComboEntryText(combo, i));
        return entries;
    }

    static std::wstring SelectedEntry(HWND combo) {
        return ComboEntryText(combo, static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
    }

    // What the combo box sends when the user picks an entry.
    static void Choose(HWND combo, const std::wstring& entry) {
        const int index = FindComboEntry(combo, entry, 0);
        // An ASSERT in a helper returns only from Choose. The failure is still recorded, but the
        // calling test goes on.
        ASSERT_GE(index, 0);
        SendMessageW(combo, CB_SETCURSEL, index, 0);
        // CB_SETCURSEL alone sends no notification. The CBN_SELCHANGE that a user's pick would
        // produce is sent to the parent by hand, with the control's ID and handle packed as the
        // platform packs them.
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    static int SearchBoxRight() { return ChildRect(g_searchEdit).right; }
    static bool ClearButtonShown() { return IsWindowVisible(g_searchClearButton) != FALSE; }
};

std::vector<std::wstring> Sorted(std::vector<std::wstring> urls) {
    std::sort(urls.begin(), urls.end());
    return urls;
}

}  // namespace

TEST_F(FilterBarTest, StatusTextOfAnEmptyCatalogue) {
    StartWindow();
    // Even with no URLs, the status text reports one group.
    EXPECT_EQ(
        StatusSlotText(0),
        L"Total: 0  |  Visible: 0  |  Selected: 0  |  Valid: 0  |  Invalid: 0  |  Groups: 1  |  Tags: 0  |  "
        L"Opened: 0  |  Pinned: 0  |  Reminders: 0  |  Tag: All");
}

TEST_F(FilterBarTest, StatusTextCountsWhatIsShownAndSummarisesEveryFilter) {
    SeedCatalogue();
    StartWindow();
    // Gone.example has a valid status but is not in the catalogue. So Valid and Invalid each count
    // 1, from Alpha and Beta only.
    EditCatalogue().validationStatus = {
        {kAlpha, L"\u2714 200"}, {kBeta, L"\u2718 404"}, {L"https://gone.example/", L"\u2714"}};
    // Opened sums the counts: 2 + 3 = 5.
    EditCatalogue().openCounts = {{kAlpha, 2}, {kGamma, 3}};
    EditCatalogue().pinnedUrls = {kAlpha};
    Choose(g_tagFilterCombo, L"Work");
    Choose(g_reminderFilterCombo, L"Has Reminder");
    SetWindowTextW(g_searchEdit, L"alpha");
    // Gamma stays selected but is filtered out: it is not counted.
    g_grid.selectedUrls = {kAlpha, kGamma};
    // Everything above changed after start-up, so this call is what brings it into the text.
    UpdateStatusBar();
    // Only Alpha has the tag Work, a reminder and "alpha" in it: Visible 1. Total, Tags and
    // Reminders count the whole catalogue. The active filters follow "Tag:" and are joined by
    // single-spaced bars.
    EXPECT_EQ(
        StatusSlotText(0),
        L"Total: 3  |  Visible: 1  |  Selected: 1  |  Valid: 1  |  Invalid: 1  |  Groups: 1  |  Tags: 3  |  "
        L"Opened: 5  |  Pinned: 1  |  Reminders: 3  |  Tag: Work | Reminder: Has Reminder | Search: alpha");
    // Slots past the eighth hold nothing.
    EXPECT_EQ(StatusSlotText(8), L"");
}

TEST_F(FilterBarTest, FilterChoicesSetTheFiltersAndRefilterTheRows) {
    SeedCatalogue();
    StartWindow();
    struct Step {
        HWND combo;
        const wchar_t* entry;
        std::wstring tagFilter, reminderFilter;
        std::vector<std::wstring> visible;
    };
    // Each step keeps the other filter as the step before left it. Home with Upcoming leaves
    // nothing, because Beta's reminder is in the past. Choosing an All entry stores an empty
    // filter.
    const Step steps[] = {
        {g_tagFilterCombo, L"Home", L"Home", L"", {kBeta}},
        {g_reminderFilterCombo, L"Upcoming", L"Home", L"Upcoming", {}},
        {g_tagFilterCombo, L"All Tags", L"", L"Upcoming", {kAlpha, kGamma}},
        {g_tagFilterCombo, kLongTag.c_str(), kLongTag, L"Upcoming", {kGamma}},
        {g_reminderFilterCombo, L"All Reminders", kLongTag, L"", {kGamma}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry);
        Choose(step.combo, step.entry);
        EXPECT_EQ(g_settings.tagFilter, step.tagFilter);
        EXPECT_EQ(g_settings.reminderFilter, step.reminderFilter);
        EXPECT_EQ(VisibleUrls(), Sorted(step.visible));
    }
}

TEST_F(FilterBarTest, ListsAreFilledAndStoredFiltersRestoredExactly) {
    SeedCatalogue();
    struct Case {
        const char* name;
        std::wstring storedTag, storedReminder;
        std::wstring tagEntry, reminderEntry;  // selected afterwards
        std::vector<std::wstring> visible;
    };
    // A stored filter must match an entry exactly. A different case, a 255-character prefix or an
    // unknown name falls back to the All entry and empties the stored filter. The full
    // 300-character tag is found.
    const Case cases[] = {
        {"exact", L"Work", L"Has Reminder", L"Work", L"Has Reminder", {kAlpha}},
        {"other case", L"work", L"has reminder", L"All Tags", L"All Reminders", {kAlpha, kBeta, kGamma}},
        {"tag longer than 255", kLongTag, L"Upcoming", kLongTag, L"Upcoming", {kGamma}},
        {"first 255 of it",
         kLongTag.substr(0, 255),
         L"Due / Overdue",
         L"All Tags",
         L"Due / Overdue",
         {kBeta}},
        {"no such entries", L"Gone", L"Soon", L"All Tags", L"All Reminders", {kAlpha, kBeta, kGamma}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.tagFilter = c.storedTag;
        g_settings.reminderFilter = c.storedReminder;
        // Emptied before each start so that every case loads the seeded database afresh.
        EditCatalogue() = AppState{};
        StartWindow();
        // The tag list is "All Tags" followed by the tag names in catalogue order.
        std::vector<std::wstring> tagEntries{L"All Tags"};
        tagEntries.insert(tagEntries.end(), EditCatalogue().tagNames.begin(), EditCatalogue().tagNames.end());
        EXPECT_EQ(Entries(g_tagFilterCombo), tagEntries);
        EXPECT_EQ(Entries(g_reminderFilterCombo),
                  (std::vector<std::wstring>{L"All Reminders", L"Has Reminder", L"Due / Overdue",
                                             L"Due Today", L"Upcoming"}));
        EXPECT_EQ(SelectedEntry(g_tagFilterCombo), c.tagEntry);
        EXPECT_EQ(SelectedEntry(g_reminderFilterCombo), c.reminderEntry);
        EXPECT_EQ(g_settings.tagFilter, c.tagEntry == L"All Tags" ? L"" : c.tagEntry);
        EXPECT_EQ(g_settings.reminderFilter, c.reminderEntry == L"All Reminders" ? L"" : c.reminderEntry);
        EXPECT_EQ(VisibleUrls(), Sorted(c.visible));
        // Closed so the next case starts a new window with its own stored filters.
        CloseWindow();
    }
}

TEST_F(FilterBarTest, TypingRefiltersSelectsTheFirstRowAndTogglesTheClearButton) {
    SeedCatalogue();
    StartWindow();
    // The search box ends at x 600 while the clear button is hidden. Showing the button shortens
    // the box by 26 and puts the button's left edge at 600 - 24, leaving a 2-pixel gap.
    const int width = 600;
    ASSERT_FALSE(ClearButtonShown());
    EXPECT_EQ(SearchBoxRight(), width);

    // Setting the text is enough to refilter. The first remaining row, Beta at index 0, becomes
    // the only selection and the focus.
    SetWindowTextW(g_searchEdit, L"beta");
    EXPECT_EQ(VisibleUrls(), std::vector<std::wstring>{kBeta});
    EXPECT_EQ(g_grid.selectedUrls, std::set<std::wstring>{kBeta});
    EXPECT_EQ(g_grid.focusRow, 0);
    EXPECT_TRUE(ClearButtonShown());
    EXPECT_EQ(SearchBoxRight(), width - 26);
    EXPECT_EQ(ChildRect(g_searchClearButton).left, width - 24);

    // Real keystrokes: a text nothing matches, then backspace to empty.
    SetWindowTextW(g_searchEdit, L"");
    // WM_CHAR goes through the edit control's own typing, as a key press would.
    SendMessageW(g_searchEdit, WM_CHAR, L'z', 1);
    EXPECT_EQ(WindowText(g_searchEdit), L"z");
    EXPECT_TRUE(g_grid.visibleRows.empty());
    EXPECT_TRUE(g_grid.selectedUrls.empty());
    // With no rows, the focus is -1 and the selection is empty, and the status bar reports both.
    EXPECT_EQ(g_grid.focusRow, -1);
    EXPECT_TRUE(ClearButtonShown());
    EXPECT_NE(StatusSlotText(0).find(L"Visible: 0  |  Selected: 0"), std::wstring::npos);

    // Backspace empties the box. All three rows come back with one row selected and focused at
    // index 0, and the button hides again.
    SendMessageW(g_searchEdit, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(WindowText(g_searchEdit), L"");
    EXPECT_EQ(VisibleUrls(), Sorted({kAlpha, kBeta, kGamma}));
    EXPECT_EQ(g_grid.selectedUrls.size(), 1u);
    EXPECT_EQ(g_grid.focusRow, 0);
    EXPECT_FALSE(ClearButtonShown());
    EXPECT_EQ(SearchBoxRight(), width);
}

TEST_F(FilterBarTest, ClearButtonEmptiesTheSearchAndFocusesTheBox) {
    SeedCatalogue();
    StartWindow();
    SetWindowTextW(g_searchEdit, L"gamma");
    ASSERT_EQ(VisibleUrls(), std::vector<std::wstring>{kGamma});
    ASSERT_TRUE(ClearButtonShown());
    // BM_CLICK makes the button act as if clicked, so its command reaches the window just as a
    // mouse click's would.
    SendMessageW(g_searchClearButton, BM_CLICK, 0, 0);
    EXPECT_EQ(WindowText(g_searchEdit), L"");
    EXPECT_EQ(VisibleUrls(), Sorted({kAlpha, kBeta, kGamma}));
    EXPECT_FALSE(ClearButtonShown());
    EXPECT_EQ(SearchBoxRight(), 600);
    EXPECT_EQ(GetFocus(), g_searchEdit);
    // An empty search adds no Search part to the status text.
    EXPECT_EQ(StatusSlotText(0).find(L"Search:"), std::wstring::npos);
}
