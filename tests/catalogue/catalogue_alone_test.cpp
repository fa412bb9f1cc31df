// The catalogue with nothing above it: this program links the model, storage,
// settings and the platform helpers only, so a catalogue operation that
// reached for the grid or the window would not link. No view is connected.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "model/AppState.h"
#include "model/CatalogueEdits.h"
#include "model/Undo.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "url_text_support.h"

namespace {

using Urls = std::vector<std::wstring>;

// Each test gets a temporary database path unique to the process, with settings, catalogue and
// both undo slots reset, so no test sees another's state.
class CatalogueAlone : public testing::Test {
   protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"vantrelix-alone-" + std::to_wstring(GetCurrentProcessId()) + L".db";
        // Removes a file left over from an earlier run, so the catalogue starts empty.
        DeleteFileW(path_.c_str());
        g_settings = Settings{};
        g_settings.customDatabasePath = path_;
        EditCatalogue() = AppState{};
        undoSlot = UndoSnapshot{};
        redoSlot = UndoSnapshot{};
    }
    void TearDown() override {
        EditCatalogue() = AppState{};
        DeleteFileW(path_.c_str());
    }
    static Urls UrlsOf(const wchar_t* group) {
        const UrlGroup* g = FindGroupByName(group);
        return g ? Texts(g->urls) : Urls{};
    }
    // What a fresh process reads from the file.
    static AppState Reloaded() {
        EditCatalogue() = AppState{};
        DefaultGroupId();
        // A failed load is reported, but the loaded state is still returned for the checks that
        // follow.
        EXPECT_TRUE(LoadCatalogue().complete());
        return EditCatalogue();
    }
    std::wstring path_;
};

}  // namespace

TEST_F(CatalogueAlone, FilesMovesDeletesUndoesRedoesSavesAndLoads) {
    const int inbox = DefaultGroupId();
    const int work = CreateGroup(L"Work");
    for (const wchar_t* url : {L"https://a.example/", L"https://b.example/", L"https://c.example/"})
        ASSERT_TRUE(AddUrlToGroup(inbox, url));
    // A URL already filed in the Inbox is refused by any other group.
    EXPECT_FALSE(AddUrlToGroup(work, L"https://a.example/")) << "filed once only";
    EditCatalogue().titles[L"https://b.example/"] = L"Bee";
    EditCatalogue().reminderDates[L"https://c.example/"] = L"2030-01-01 09:00";

    PushUndo(L"Move to Group");
    MoveUrls({{inbox, L"https://b.example/"}, {inbox, L"https://c.example/"}}, work);
    EXPECT_EQ(UrlsOf(L"Uncategorized"), Urls{L"https://a.example/"});
    EXPECT_EQ(UrlsOf(L"Work"), (Urls{L"https://b.example/", L"https://c.example/"}));

    PushUndo(L"Delete");
    RemoveUrls({L"https://c.example/"});
    EXPECT_EQ(UrlsOf(L"Work"), Urls{L"https://b.example/"});
    EXPECT_FALSE(EditCatalogue().allUrls.count(L"https://c.example/"));
    EXPECT_FALSE(EditCatalogue().reminderDates.count(L"https://c.example/"));

    Undo();  // the delete is taken back, and the file is saved with it
    EXPECT_EQ(UrlsOf(L"Work"), (Urls{L"https://b.example/", L"https://c.example/"}));
    EXPECT_EQ(EditCatalogue().reminderDates[L"https://c.example/"], L"2030-01-01 09:00");
    // Each slot holds one step: the Delete snapshot replaced the Move one, so after a single undo
    // nothing is left to undo.
    EXPECT_FALSE(CanUndo());
    ASSERT_TRUE(CanRedo());
    // This checks the file that the undo saved, not the memory state.
    EXPECT_EQ(Reloaded().groups.size(), 2u);
    EXPECT_EQ(UrlsOf(L"Work"), (Urls{L"https://b.example/", L"https://c.example/"}));

    // The memory is cleared and loaded again, so the redo below runs on state read from disk; the
    // redo slot is kept, because only SetUp resets it.
    EditCatalogue() = AppState{};
    DefaultGroupId();
    ASSERT_TRUE(LoadCatalogue().complete());
    Redo();  // the delete again, as it was
    EXPECT_EQ(UrlsOf(L"Work"), Urls{L"https://b.example/"});
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);

    AppState loaded = Reloaded();
    ASSERT_EQ(loaded.groups.size(), 2u);
    // The default group, listed above as "Uncategorized", stays first.
    EXPECT_EQ(loaded.groups[0].urls, Urls{L"https://a.example/"});
    EXPECT_EQ(loaded.groups[1].name, L"Work");
    EXPECT_EQ(loaded.groups[1].urls, Urls{L"https://b.example/"});
    EXPECT_EQ(loaded.titles[L"https://b.example/"], L"Bee");
    // Redoing the delete also removed the deleted URL's reminder, and the save kept that removal.
    EXPECT_FALSE(loaded.reminderDates.count(L"https://c.example/"));
}
