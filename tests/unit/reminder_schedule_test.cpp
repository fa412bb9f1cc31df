// Reminder arithmetic and the periodic check, with the clock handed in as
// text so that every minute boundary can be tried.
#include <gtest/gtest.h>

#include "reminders/CheckReminders.h"
#include "reminders/ReminderSchedule.h"
#include "storage_test_support.h"

// The rows show the reminder and the clock ordered as texts, not parsed. "2026-03-01" is a prefix
// of the clock and sorts first, so it is due. "zzz" sorts after every digit, so it never comes
// due, and "1" sorts before every date, so it is due at once.
TEST(ReminderSchedule, DueOnceTheMinuteHasCome) {
    struct Case {
        const wchar_t* reminder;
        const wchar_t* clock;
        bool due;
    };
    const Case cases[] = {
        {L"2026-03-01 09:00", L"2026-03-01 08:59", false},
        {L"2026-03-01 09:00", L"2026-03-01 09:00", true},
        {L"2026-03-01 09:00", L"2026-03-01 09:01", true},
        {L"2026-03-01 09:01", L"2026-03-01 09:00", false},
        {L"2026-03-01", L"2026-03-01 00:00", true},   // a prefix sorts first
        {L"zzz", L"2999-12-31 23:59", false},        // after every time: never
        {L"1", L"2026-01-01 00:00", true},           // before every time: at once
    };
    // Both texts go into the failure message so a failing row can be told apart.
    for (const Case& c : cases) EXPECT_EQ(ReminderDue(c.reminder, c.clock), c.due) << c.reminder << " at " << c.clock;
}

// Daily and weekly steps roll over month and year ends: Dec 29 plus 7 days is Jan 5, and 2028 gets
// Feb 29. A monthly step keeps the day number even where the month lacks it, so Jan 31 becomes
// "02-31" and that in turn becomes Mar 31. No repeat, fewer than three date numbers, month 13, Feb
// 30 on a weekly step, hour 25, or a step past year 9999 all give nullopt.
TEST(ReminderSchedule, RepeatingRemindersMoveOnByTheCalendar) {
    struct Case {
        const wchar_t* reminder;
        ReminderRepeat repeat;
        std::optional<std::wstring> next;
    };
    const Case cases[] = {
        {L"2026-01-31 09:00", ReminderRepeat::Daily, L"2026-02-01 09:00"},
        {L"2028-02-28 08:00", ReminderRepeat::Daily, L"2028-02-29 08:00"},
        {L"2026-03-28 02:30", ReminderRepeat::Daily, L"2026-03-29 02:30"},  // no daylight-saving step
        {L"2026-01-01", ReminderRepeat::Daily, L"2026-01-02 00:00"},        // clock fields not read are 0
        {L"2026-12-29 23:59", ReminderRepeat::Weekly, L"2027-01-05 23:59"},
        {L"2026-01-31 09:00", ReminderRepeat::Monthly, L"2026-02-31 09:00"},  // the day stays
        {L"2026-02-31 09:00", ReminderRepeat::Monthly, L"2026-03-31 09:00"},
        {L"2026-12-15 10:30", ReminderRepeat::Monthly, L"2027-01-15 10:30"},
        // Reminders that cannot move to a later time are done after firing.
        {L"2026-05-01 09:00", ReminderRepeat::None, std::nullopt},
        {L"2026-05 09:00", ReminderRepeat::Monthly, std::nullopt},   // two numbers
        {L"soon", ReminderRepeat::Daily, std::nullopt},
        {L"2026-13-01 09:00", ReminderRepeat::Daily, std::nullopt},  // no 13th month
        {L"2026-02-30 09:00", ReminderRepeat::Weekly, std::nullopt},
        {L"2026-02-01 25:00", ReminderRepeat::Daily, std::nullopt},
        {L"9999-12-01 09:00", ReminderRepeat::Monthly, std::nullopt},
    };
    // An optional equals nullopt only when it is empty, so a text returned where none was expected
    // fails the row.
    for (const Case& c : cases) {
        std::optional<std::wstring> next = NextReminderText(c.reminder, c.repeat);
        EXPECT_EQ(next, c.next) << c.reminder << " repeat " << static_cast<int>(c.repeat);
    }
}

// The braces fill wYear, wMonth, wDayOfWeek, wDay, wHour and so on, in that order. The rows cross
// a year end (2026-12-31 to 2027-01-01) and a leap day (2028-02-28 to 2028-02-29).
TEST(ReminderSchedule, NewRemindersStartTomorrow) {
    SYSTEMTIME newYearsEve{2026, 12, 4, 31, 18, 30, 0, 0};
    EXPECT_EQ(TomorrowDateText(newYearsEve), L"2027-01-01");
    SYSTEMTIME leap{2028, 2, 1, 28, 9, 0, 0, 0};
    EXPECT_EQ(TomorrowDateText(leap), L"2028-02-29");
}

namespace {

// What the check asked the window to do.
struct Fired {
    // Each pair is what notify was called with, in call order.
    std::vector<std::pair<std::wstring, std::wstring>> notified;  // display name, URL
    std::vector<std::wstring> opened;
    // What the recording open call reports back, so a test can make an opening fail.
    bool openSucceeds = true;
};
// The lambdas in Recorder capture nothing, so they reach this record as a namespace-scope object.
// ReminderCheck::SetUp resets it before each test.
Fired g_fired;

// Builds the callbacks CheckReminders is handed. notify and open only record their arguments, and
// open returns openSucceeds.
ReminderFiring Recorder() {
    ReminderFiring firing;
    firing.notify = [](const std::wstring& name, const std::wstring& url) { g_fired.notified.emplace_back(name, url); };
    firing.open = [](const std::wstring& url) {
        g_fired.opened.push_back(url);
        return g_fired.openSucceeds;
    };
    return firing;
}

class ReminderCheck : public StorageTest {
   protected:
    // The base set-up runs first. The record is then cleared, and kUrl is put in the default group
    // so the reminders belong to a URL of the catalogue.
    void SetUp() override {
        StorageTest::SetUp();
        g_fired = Fired{};
        AddUrlToGroup(DefaultGroupId(), kUrl);
    }
    // The repeat is stored only when it is not None, so a one-time reminder has no entry in
    // reminderRepeats and cannot overwrite one left from an earlier case.
    void Remind(const wchar_t* text, ReminderAction action, ReminderRepeat repeat) {
        EditCatalogue().reminderDates[kUrl] = text;
        EditCatalogue().reminderActions[kUrl] = action;
        if (repeat != ReminderRepeat::None) EditCatalogue().reminderRepeats[kUrl] = repeat;
    }
    // Returns how many reminders fired at the given clock text.
    size_t CheckAt(const wchar_t* clock) { return CheckReminders(clock, Recorder()); }
    // count is checked first so that asking does not create an empty date through operator[].
    // "(none)" means the reminder was taken off.
    std::wstring Due() { return EditCatalogue().reminderDates.count(kUrl) ? EditCatalogue().reminderDates[kUrl] : L"(none)"; }
    const std::wstring kUrl = L"https://remind.example/page";
};

}  // namespace

// At 08:59 nothing fires. At 09:00 it notifies with the title, opens, counts 1 and stamps a
// 19-character time such as "2026-03-01 09:00:00". Then the date and the action are both removed.
TEST_F(ReminderCheck, AOneTimeBothReminderOpensNotifiesCountsAndIsGoneAndSaved) {
    EditCatalogue().titles[kUrl] = L"The page";
    Remind(L"2026-03-01 09:00", ReminderAction::Both, ReminderRepeat::None);
    EXPECT_EQ(CheckAt(L"2026-03-01 08:59"), 0u);
    EXPECT_TRUE(g_fired.opened.empty());
    EXPECT_EQ(CheckAt(L"2026-03-01 09:00"), 1u);
    EXPECT_EQ(g_fired.notified, (std::vector<std::pair<std::wstring, std::wstring>>{{L"The page", kUrl}}));
    EXPECT_EQ(g_fired.opened, std::vector<std::wstring>{kUrl});
    EXPECT_EQ(EditCatalogue().openCounts[kUrl], 1);
    EXPECT_EQ(EditCatalogue().lastOpenedAt[kUrl].size(), 19u);
    EXPECT_EQ(Due(), L"(none)");
    EXPECT_FALSE(EditCatalogue().reminderActions.count(kUrl));
    // The firing reached the file.
    AppState stored = LoadIntoFreshCatalogue();
    // Loading the file into a fresh catalogue shows the check saved its changes without being
    // asked.
    EXPECT_EQ(stored.openCounts[kUrl], 1);
    EXPECT_FALSE(stored.reminderDates.count(kUrl));
}

// With no title, the URL itself is the display name. A notify-only reminder makes no open call and
// leaves openCounts without an entry.
TEST_F(ReminderCheck, ANotifyOnlyReminderNamesTheUrlWhenItHasNoTitleAndOpensNothing) {
    Remind(L"2026-03-01 09:00", ReminderAction::Notify, ReminderRepeat::None);
    EXPECT_EQ(CheckAt(L"2026-03-02 00:00"), 1u);
    EXPECT_EQ(g_fired.notified, (std::vector<std::pair<std::wstring, std::wstring>>{{kUrl, kUrl}}));
    EXPECT_TRUE(g_fired.opened.empty());
    EXPECT_FALSE(EditCatalogue().openCounts.count(kUrl));
}

// The open call is still made and counted as a firing, but because it returns false no count or
// stamp is written.
TEST_F(ReminderCheck, AnOpeningThatDidNotHappenChangesNoCountOrStamp) {
    g_fired.openSucceeds = false;
    Remind(L"2026-03-01 09:00", ReminderAction::Open, ReminderRepeat::None);
    EXPECT_EQ(CheckAt(L"2026-03-01 09:00"), 1u);
    EXPECT_EQ(g_fired.opened.size(), 1u);
    EXPECT_TRUE(g_fired.notified.empty());
    EXPECT_FALSE(EditCatalogue().openCounts.count(kUrl));
    EXPECT_FALSE(EditCatalogue().lastOpenedAt.count(kUrl));
}

// A repeating reminder catches up one period per check, then waits.
TEST_F(ReminderCheck, RepeatingRemindersCatchUpOnePeriodPerCheck) {
    // fired is the return of one check, and dueAfter is the stored date afterwards, or "(none)".
    struct Step {
        const wchar_t* clock;
        size_t fired;
        const wchar_t* dueAfter;
    };
    struct Case {
        const wchar_t* start;
        ReminderRepeat repeat;
        std::vector<Step> steps;
    };
    // Daily trace: from 03-09 09:00 the check at 03-10 10:00 moves one day, to 03-10 09:00, which
    // is still before the clock. So 10:01 fires again and moves to 03-11, and 10:02 finds nothing
    // due. Monthly: "2026-02-31" sorts after "2026-02-28 23:59" but before "2026-03-01 00:00".
    const Case cases[] = {
        {L"2026-03-09 09:00", ReminderRepeat::Daily,
         {{L"2026-03-10 10:00", 1, L"2026-03-10 09:00"},
          {L"2026-03-10 10:01", 1, L"2026-03-11 09:00"},
          {L"2026-03-10 10:02", 0, L"2026-03-11 09:00"}}},
        {L"2026-01-31 09:00", ReminderRepeat::Monthly,
         {{L"2026-01-31 09:00", 1, L"2026-02-31 09:00"},
          {L"2026-02-28 23:59", 0, L"2026-02-31 09:00"},
          {L"2026-03-01 00:00", 1, L"2026-03-31 09:00"}}},
        {L"2026-12-01 08:00", ReminderRepeat::Monthly, {{L"2026-12-01 08:00", 1, L"2027-01-01 08:00"}}},
        {L"2026-12-30 08:00", ReminderRepeat::Weekly, {{L"2026-12-30 08:00", 1, L"2027-01-06 08:00"}}},
        // Text that cannot move on fires once and is done, instead of at
        // every check for ever.
        {L"1", ReminderRepeat::Daily, {{L"2026-03-10 10:00", 1, L"(none)"}, {L"2026-03-10 10:01", 0, L"(none)"}}},
        {L"2026-13-40 09:00", ReminderRepeat::Weekly, {{L"2027-01-01 00:00", 1, L"(none)"}}},
    };
    for (const Case& c : cases) {
        Remind(c.start, ReminderAction::Notify, c.repeat);
        for (const Step& step : c.steps) {
            EXPECT_EQ(CheckAt(step.clock), step.fired) << c.start << " at " << step.clock;
            EXPECT_EQ(Due(), step.dueAfter) << c.start << " at " << step.clock;
        }
        // Each case starts without a reminder. Remind would not overwrite a repeat left behind by
        // a None case.
        EditCatalogue().reminderDates.clear();
        EditCatalogue().reminderActions.clear();
        EditCatalogue().reminderRepeats.clear();
    }
}
