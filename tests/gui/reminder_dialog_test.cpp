// The Set Reminder dialog answered as a user would, the two reminder
// commands with their undo steps, and the reminder timer firing in the real
// window.
#include <string>
#include <vector>

#include "DialogAnswer.h"
#include "GuiFixture.h"
#include "ShellRecorder.h"
#include "grid/Selection.h"
#include "model/Undo.h"
#include "reminders/ReminderDialog.h"
#include "reminders/ReminderSchedule.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "unit/storage_test_support.h"

namespace {

// Bound once to the recorder's list of targets handed to the shell; the timer test compares it
// with the single web address it expects to be opened.
std::vector<std::wstring>& g_shellOpened = ShellRecorder::Opened();

// Reads a control's text into a 256-character buffer that starts empty, so anything longer comes
// back cut to 255 characters.
std::wstring FieldText(HWND dialog, int id) {
    wchar_t text[256] = L"";
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

// What the dialog showed when it opened.
struct Shown {
    std::wstring date, time, repeat;
    int action = -1;  // 0 Notify, 1 Open, 2 Both
    // Set when control 206 exists at all, so it tells whether the dialog was built with a Clear
    // button, not whether that button is enabled.
    bool clearButton = false;
    bool okAndCancelShown = false;
};

// Snapshots the dialog as it opened; action stays -1 when none of the radio buttons 203 to 205 is
// checked, and radio 203 + i maps to action i.
Shown Read(HWND dialog) {
    Shown shown;
    shown.date = FieldText(dialog, 201);
    shown.time = FieldText(dialog, 202);
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(dialog, 203 + i) == BST_CHECKED) shown.action = i;
    shown.repeat = FieldText(dialog, 207);
    shown.clearButton = GetDlgItem(dialog, 206) != nullptr;
    // True only when both buttons are visible; a dialog that hid either one fails the check.
    shown.okAndCancelShown =
        IsWindowVisible(GetDlgItem(dialog, IDOK)) && IsWindowVisible(GetDlgItem(dialog, IDCANCEL));
    return shown;
}

// Puts text straight into a field, as typing would leave it, without sending keystrokes.
void SetField(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

// Each test starts from empty undo and redo slots and a running main window whose default group
// holds the three kUrls, with the grid refreshed so that row i is kUrls[i].
class ReminderCommandTest : public MainWindowTest {
   protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The slots are cleared before the window starts, so the undo menu text and Undo() reflect
        // only this test's commands.
        undoSlot = UndoSnapshot{};
        redoSlot = UndoSnapshot{};
        StartWindow();
        for (const std::wstring& url : kUrls) AddUrlToGroup(DefaultGroupId(), url);
        RefreshGridWithColumns();
    }
    // Selects row 0 alone, then toggles each later row into the selection, so with three URLs rows
    // 0, 1 and 2 all end selected.
    void SelectAll() {
        SelectOnlyRow(0);
        for (int r = 1; r < static_cast<int>(kUrls.size()); ++r) ToggleRowSelection(r);
    }
    // Opens Set Reminder, records what it showed, and answers with `answer`.
    Shown SetReminder(const std::function<void(HWND)>& answer) {
        Shown shown;
        // The answer is registered before the command is sent, so it is waiting when the dialog
        // opens; the fields are read before `answer` runs, so the snapshot holds the opening
        // values, not the typed ones.
        DialogAnswer dialog(kReminderDialogCaption, [&](HWND d) {
            shown = Read(d);
            answer(d);
        });
        // The check on the next line relies on the dialog having been shown, answered and closed
        // while this send was being handled.
        SendMessageW(g_mainWindow, WM_COMMAND, IDM_SET_REMINDER, 0);
        EXPECT_TRUE(dialog.answered());
        return shown;
    }
    const std::vector<std::wstring> kUrls = {L"https://a.example/1", L"https://b.example/2", L"https://c.example/3"};
    ShellRecorder shell_;
};

}  // namespace

// Whatever is typed, the dialog must open at its defaults; the typed values then go to every
// selected URL, and one undo step takes all of them back.
TEST_F(ReminderCommandTest, ANewReminderStartsTomorrowAtNineAndGoesToEverySelectedUrl) {
    SelectAll();
    // The local date is read before the dialog opens, so the expected tomorrow is computed from
    // the same day the dialog used.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const Shown shown = SetReminder([](HWND d) {
        SetField(d, 201, L"2031-05-06");
        SetField(d, 202, L"07:45");
        // Checks 205, which Read maps to action 2 (Both).
        CheckRadioButton(d, 203, 205, 205);
        // Picks item 2 of the repeat list; the checks below expect it to be stored as Weekly, with
        // column value 2.
        SendDlgItemMessageW(d, 207, CB_SETCURSEL, 2, 0);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(shown.date, TomorrowDateText(now));
    EXPECT_EQ(shown.time, L"09:00");
    EXPECT_EQ(shown.action, 0);
    EXPECT_EQ(shown.repeat, L"None");
    EXPECT_FALSE(shown.clearButton);
    EXPECT_TRUE(shown.okAndCancelShown);
    for (const std::wstring& url : kUrls) {
        // The stored reminder joins the date and time fields with one space.
        EXPECT_EQ(EditCatalogue().reminderDates[url], L"2031-05-06 07:45") << url;
        EXPECT_EQ(EditCatalogue().reminderActions[url], ReminderAction::Both);
        EXPECT_EQ(EditCatalogue().reminderRepeats[url], ReminderRepeat::Weekly);
    }
    // A count of "3" means the reminder reached the file for every selected row, not just
    // AppState.
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM urls WHERE reminder_date = '2031-05-06 07:45' AND "
                                   "reminder_action = 2 AND reminder_repeat = 2;"),
              "3");
    EXPECT_EQ(UndoMenuText(), L"&Undo Set Reminder\tCtrl+Z");
    // One Undo empties the reminder dates of all three URLs, because the command recorded a single
    // step.
    Undo();
    EXPECT_TRUE(EditCatalogue().reminderDates.empty());
}

// A stored "2030-02-03 18:30" with action Open opens split at the space into date and time, with
// radio 1 checked and Clear present; choosing repeat item 0 keeps the date but erases the repeat
// entry.
TEST_F(ReminderCommandTest, AStoredReminderIsShownWithClearAndRepeatNoneRemovesTheRepeat) {
    const std::wstring& url = kUrls[1];
    EditCatalogue().reminderDates[url] = L"2030-02-03 18:30";
    EditCatalogue().reminderActions[url] = ReminderAction::Open;
    EditCatalogue().reminderRepeats[url] = ReminderRepeat::Monthly;
    SelectOnlyRow(1);
    const Shown shown = SetReminder([](HWND d) {
        // Item 0 is the one the first test saw shown as "None".
        SendDlgItemMessageW(d, 207, CB_SETCURSEL, 0, 0);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(shown.date, L"2030-02-03");
    EXPECT_EQ(shown.time, L"18:30");
    EXPECT_EQ(shown.action, 1);
    EXPECT_EQ(shown.repeat, L"Monthly");
    EXPECT_TRUE(shown.clearButton);
    EXPECT_EQ(EditCatalogue().reminderDates[url], L"2030-02-03 18:30");
    // count is used rather than [] because [] would insert the key it is asked about.
    EXPECT_FALSE(EditCatalogue().reminderRepeats.count(url));

    // Clear from the dialog, then undo it.
    SetReminder([](HWND d) { ClickButton(d, 206); });
    // Clear removes the URL's date entry altogether rather than leaving an empty text.
    EXPECT_FALSE(EditCatalogue().reminderDates.count(url));
    EXPECT_EQ(UndoMenuText(), L"&Undo Clear Reminder\tCtrl+Z");
    Undo();
    EXPECT_EQ(EditCatalogue().reminderDates[url], L"2030-02-03 18:30");

    // Cancel changes nothing and records nothing.
    const std::wstring undoBefore = UndoMenuText();
    SetReminder([](HWND d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(EditCatalogue().reminderDates[url], L"2030-02-03 18:30");
    EXPECT_EQ(UndoMenuText(), undoBefore);
}

// Stored texts that are not in the expected form open the dialog safely.
TEST_F(ReminderCommandTest, GarbageReminderTextsAreShownCutAndNeverOverflowTheFields) {
    struct Case {
        std::wstring stored;
        std::wstring date, time;
    };
    // Worked cases: "tomorrow" has no space, so it all goes to the date and the time falls back to
    // 09:00; 10000 x's are cut to 63 in the date; a date, a space and 500 nines split at the
    // space, with the time cut to 63.
    const Case cases[] = {
        {L"tomorrow", L"tomorrow", L"09:00"},
        {std::wstring(10000, L'x'), std::wstring(63, L'x'), L"09:00"},
        {L"2030-01-01 " + std::wstring(500, L'9'), L"2030-01-01", std::wstring(63, L'9')},
    };
    SelectOnlyRow(0);
    for (const Case& c : cases) {
        EditCatalogue().reminderDates[kUrls[0]] = c.stored;
        const Shown shown = SetReminder([](HWND d) { ClickButton(d, IDOK); });
        EXPECT_EQ(shown.date, c.date);
        EXPECT_EQ(shown.time, c.time);
        // Any stored text counts as a reminder, so the Clear button is built even for text that
        // does not parse.
        EXPECT_TRUE(shown.clearButton);
    }
}

// One timer tick fires every reminder whose date has passed: the web address is opened and
// counted, the program path only gets the tray balloon, both fired reminders are removed, and the
// future one stays.
TEST_F(ReminderCommandTest, TheTimerFiresDueRemindersWithABalloonAndOpensOnlyWebAddresses) {
    const std::wstring program = L"C:\\Windows\\System32\\calc.exe";
    AddUrlToGroup(DefaultGroupId(), program);
    EditCatalogue().titles[kUrls[0]] = L"First page";
    // Both reminders ask for Both, so the program is left unopened because of what it is, not
    // because of its action.
    for (const std::wstring& url : {kUrls[0], program}) {
        EditCatalogue().reminderDates[url] = L"2001-01-01 09:00";
        EditCatalogue().reminderActions[url] = ReminderAction::Both;
    }
    // A far-future date keeps this reminder pending through the tick.
    EditCatalogue().reminderDates[kUrls[1]] = L"2999-01-01 09:00";  // not due
    // The timer message is sent directly, so the check runs at once without waiting for the real
    // interval.
    SendMessageW(g_mainWindow, WM_TIMER, TIMER_REMINDER_CHECK, 0);
    EXPECT_EQ(g_shellOpened, std::vector<std::wstring>{kUrls[0]});
    EXPECT_EQ(EditCatalogue().openCounts[kUrls[0]], 1);
    EXPECT_FALSE(EditCatalogue().openCounts.count(program)) << "a program path is announced, never started";
    EXPECT_EQ(std::wstring(LastTrayBalloon().szInfoTitle), L"Vantrelix Reminder");
    // With no repeat set, a fired reminder's date is dropped rather than moved on.
    EXPECT_FALSE(EditCatalogue().reminderDates.count(kUrls[0]));
    EXPECT_FALSE(EditCatalogue().reminderDates.count(program));
    EXPECT_TRUE(EditCatalogue().reminderDates.count(kUrls[1]));
    // The single remaining row is kUrls[1], the reminder that was not yet due.
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM urls WHERE reminder_date IS NOT NULL;"), "1");
}
