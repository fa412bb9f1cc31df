/*
 * Tests how group operations change the catalogue returned by EditCatalogue() and the global grid
 * and settings state. The operations covered are deleting a group (its URLs, pins, selection,
 * collapsed state, per-group times and reminders, and undo), moving a group one step, and pinning,
 * which must also reach the database. Each test starts from freshly reset globals holding three
 * groups A, B and C: B holds two URLs, A one and C none. Saves go to a temporary database that
 * TearDown deletes.
 */
#include <gtest/gtest.h>

#include "grid/GridState.h"
#include "grid/GroupOperations.h"
#include "model/AppState.h"
#include "model/Undo.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "url_text_support.h"

namespace {

// The fixture puts every global the operations touch back to its default before and after each
// test, so no test sees another's groups, selection or settings.
class GroupOperations : public testing::Test {
   protected:
    void SetUp() override {
        EditCatalogue() = AppState{};
        g_grid = GridState{};
        // Settings are reset before the database path is set on them, because the reset would
        // otherwise erase that path.
        g_settings = Settings{};
        // Saving goes to a file of its own, never to the test exe's default.
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The tick count makes the file name differ from run to run.
        path_ = std::wstring(temp) + L"vantrelix-groupops-" + std::to_wstring(GetTickCount64()) + L".db";
        // This is set before the groups are created, so any save from this point on goes to the
        // temporary file.
        g_settings.customDatabasePath = path_;
        // The ids are kept in the fixture so that tests can refer to the groups; the groups are
        // created in list order A, B, C.
        a_ = CreateGroup(L"A");
        b_ = CreateGroup(L"B");
        c_ = CreateGroup(L"C");
        // B gets two URLs so that deleting it has more than one URL to unfile, and A gets one that
        // must survive; C stays empty.
        AddUrlToGroup(b_, L"https://b1");
        AddUrlToGroup(b_, L"https://b2");
        AddUrlToGroup(a_, L"https://a1");
    }
    // The same globals are reset here so that the next test file does not inherit this one's
    // catalogue; the temporary database is then removed.
    void TearDown() override {
        EditCatalogue() = AppState{};
        g_grid = GridState{};
        g_settings = Settings{};
        DeleteFileW(path_.c_str());
    }
    // Returns the names in list order, so tests can check both which groups exist and their order.
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (const auto& g : EditCatalogue().groups) names.push_back(g.name);
        return names;
    }
    // These ids are zero until SetUp assigns the ids that CreateGroup returned.
    int a_ = 0, b_ = 0, c_ = 0;
    std::wstring path_;
};

}  // namespace

// Deleting B must drop b1 and b2 from allUrls, pins and selection, along with B's collapsed id and
// its update time. a1, C's collapsed id and the in-memory title of b1 must stay.
TEST_F(GroupOperations, DeleteGroupUnfilesItsUrlsButKeepsTheirOtherEntries) {
    EditCatalogue().groupUpdatedAt[L"B"] = L"2026-01-01 00:00:00";
    EditCatalogue().titles[L"https://b1"] = L"kept in memory";
    EditCatalogue().pinnedUrls = {L"https://b1", L"https://a1"};
    g_grid.selectedUrls = {L"https://b2", L"https://a1"};
    g_grid.collapsedGroups = {b_, c_};
    DeleteGroup(b_);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(EditCatalogue().allUrls, std::set<std::wstring>{L"https://a1"});
    EXPECT_EQ(EditCatalogue().pinnedUrls, std::set<std::wstring>{L"https://a1"});
    EXPECT_EQ(g_grid.selectedUrls, std::set<std::wstring>{L"https://a1"});
    EXPECT_EQ(g_grid.collapsedGroups, std::set<int>{c_});
    EXPECT_FALSE(EditCatalogue().groupUpdatedAt.count(L"B"));
    EXPECT_EQ(EditCatalogue().titles[L"https://b1"], L"kept in memory");
    // A second delete of the same id finds no group and must leave A and C alone.
    DeleteGroup(b_);  // gone already: nothing happens
    EXPECT_EQ(Names().size(), 2u);
    // An unfiled URL can be filed again.
    EXPECT_TRUE(AddUrlToGroup(a_, L"https://b1"));
}

// A reminder of a URL that went with its group would still fire; undo
// brings the group and its reminders back together.
TEST_F(GroupOperations, DeleteGroupErasesTheRemindersOfItsUrlsAndUndoBringsThemBack) {
    // b1 belongs to B and a1 to A, so only the a1 entries may survive the delete.
    EditCatalogue().reminderDates = {{L"https://b1", L"2030-01-01 09:00"}, {L"https://a1", L"2030-02-02 10:00"}};
    EditCatalogue().reminderActions = {{L"https://b1", ReminderAction::Open}, {L"https://a1", ReminderAction::Both}};
    EditCatalogue().reminderRepeats = {{L"https://b1", ReminderRepeat::Weekly}};
    const AppState before = EditCatalogue();
    // The undo step is pushed before the delete, so Undo restores the state that includes B and
    // its reminders.
    PushUndo(L"Delete Group");
    DeleteGroup(b_);
    EXPECT_EQ(EditCatalogue().reminderDates, (std::map<std::wstring, std::wstring>{{L"https://a1", L"2030-02-02 10:00"}}));
    EXPECT_EQ(EditCatalogue().reminderActions,
              (std::map<std::wstring, ReminderAction>{{L"https://a1", ReminderAction::Both}}));
    EXPECT_TRUE(EditCatalogue().reminderRepeats.empty());
    Undo();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(EditCatalogue().reminderDates, before.reminderDates);
    EXPECT_EQ(EditCatalogue().reminderActions, before.reminderActions);
    EXPECT_EQ(EditCatalogue().reminderRepeats, before.reminderRepeats);
}

// The cases run in sequence on one list, each starting from the order the previous case left. A up
// and C down fail at the ends. B up gives B,A,C, B down gives A,B,C again, and A down gives B,A,C.
TEST_F(GroupOperations, GroupsMoveOneStepWithinTheList) {
    struct Case {
        bool up;
        int* group;
        bool moved;
        std::vector<std::wstring> order;
    };
    const Case cases[] = {
        {true, &a_, false, {L"A", L"B", L"C"}},  {false, &c_, false, {L"A", L"B", L"C"}},
        {true, &b_, true, {L"B", L"A", L"C"}},   {false, &b_, true, {L"A", L"B", L"C"}},
        {false, &a_, true, {L"B", L"A", L"C"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.up ? MoveGroupUp(*c.group) : MoveGroupDown(*c.group), c.moved);
        EXPECT_EQ(Names(), c.order);
    }
    // An id that no group has must not move anything and must report false.
    EXPECT_FALSE(MoveGroupUp(999));
    EXPECT_FALSE(MoveGroupDown(999));
}

// No explicit save is made, so a reload that finds the pins shows that SetPinned saved them
// itself.
TEST_F(GroupOperations, PinningSavesTheCatalogue) {
    SetPinned({L"https://a1", L"https://b2"}, true);
    EXPECT_EQ(EditCatalogue().pinnedUrls, (std::set<std::wstring>{L"https://a1", L"https://b2"}));
    SetPinned({L"https://a1"}, false);
    EXPECT_EQ(EditCatalogue().pinnedUrls, std::set<std::wstring>{L"https://b2"});
    // This copy is what the reload must match once memory has been cleared.
    AppState memory = EditCatalogue();
    EditCatalogue() = AppState{};
    // A fresh program obtains its default group before loading, so the test does the same.
    DefaultGroupId();
    LoadCatalogue();
    EXPECT_EQ(EditCatalogue().pinnedUrls, memory.pinnedUrls);
}
