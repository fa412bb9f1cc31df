// Opening another database file and saving the catalogue under a new name:
// a file that cannot be read is refused before anything of the current
// catalogue is let go of, and a copy is made only of a saved catalogue.
#include <fstream>
#include <iterator>

#include "model/Undo.h"
#include "ui/FaviconImages.h"
#include "settings_ini_support.h"
#include "storage_test_support.h"
#include "url_text_support.h"

namespace {

// The settings file is deleted before and after each test so any CustomPath value read comes from
// the call under test; the favicon index and the undo and redo slots are globals and are reset on
// the way out.
class DatabaseSwitch : public StorageTest {
   protected:
    void SetUp() override {
        StorageTest::SetUp();
        DeleteFileW(SettingsFilePath().c_str());
    }
    void TearDown() override {
        g_faviconIndex.clear();
        DeleteFileW(SettingsFilePath().c_str());
        undoSlot = UndoSnapshot{};
        redoSlot = UndoSnapshot{};
        StorageTest::TearDown();
    }

    // A second database holding one group with one URL.
    std::filesystem::path OtherDatabase() {
        const std::filesystem::path path = folder_ / L"other.db";
        // The current path and catalogue are copied first and put back after the save, so the
        // caller's state is as it was when the path of the new file is returned.
        const std::wstring current = g_settings.customDatabasePath;
        const AppState kept = EditCatalogue();
        g_settings.customDatabasePath = path.wstring();
        EditCatalogue() = AppState{};
        AddUrlToGroup(CreateGroup(L"Elsewhere"), L"https://other.example/");
        EXPECT_EQ(SaveCatalogue(), SaveResult::Saved);
        g_settings.customDatabasePath = current;
        EditCatalogue() = kept;
        return path;
    }

    void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
};

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(DatabaseSwitch, OpensTheOtherCatalogueAndForgetsUndo) {
    FillSampleCatalogue();
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    const auto other = OtherDatabase();
    undoSlot.valid = true;
    redoSlot.valid = true;
    g_faviconIndex[L"a.example"] = 3;

    // After the switch, the catalogue comes only from the other file: it held one URL and no tags
    // or rules, and the undo and redo slots of the old catalogue are dropped.
    ASSERT_TRUE(SwitchDatabase(other.wstring()).complete());
    EXPECT_FALSE(g_faviconIndex.count(L"a.example")) << "the icons of hosts are the file's own";

    EXPECT_EQ(g_settings.customDatabasePath, other.wstring());
    EXPECT_EQ(EditCatalogue().allUrls, std::set<std::wstring>{L"https://other.example/"});
    ASSERT_NE(FindGroupByName(L"Elsewhere"), nullptr);
    EXPECT_TRUE(EditCatalogue().tagNames.empty());
    EXPECT_TRUE(EditCatalogue().autoTagRules.empty());
    EXPECT_FALSE(undoSlot.valid);
    EXPECT_FALSE(redoSlot.valid);
    std::wstring stored;
    // The new path is also stored in the settings file, under section Database, key CustomPath.
    ASSERT_TRUE(IniValue(L"Database", L"CustomPath", &stored));
    EXPECT_EQ(stored, other.wstring());

    // Later saves go to the new file; the old one keeps its catalogue.
    const std::string oldFile = RawDb(dbPath_).Dump();
    AddUrlToGroup(DefaultGroupId(), L"https://new.example/");
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    // Two URLs: Elsewhere's from OtherDatabase plus the one just added, while the dump of the
    // first file is unchanged.
    EXPECT_EQ(RawDb(other).Value("SELECT COUNT(*) FROM urls;"), "2");
    EXPECT_EQ(RawDb(dbPath_).Dump(), oldFile);
}

TEST_F(DatabaseSwitch, AFileThatCannotBeReadLeavesEverythingAsItWas) {
    FillSampleCatalogue();
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    const AppState before = EditCatalogue();
    undoSlot.valid = true;
    g_faviconIndex[L"a.example"] = 3;
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file at all, in a folder that does not exist
    };
    // The damaged case is the 16 bytes of the SQLite header string, its zero included, followed by
    // 200 bytes of 0x7f, so the file begins like a database but cannot be opened as one.
    const Case cases[] = {
        {"text file", "these are notes, not a database\n"},
        {"damaged database header", std::string("SQLite format 3\0", 16) + std::string(200, '\x7f')},
        {"missing folder", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path = folder_ / L"candidate.db";
        // An empty bytes value chooses a path inside a folder that does not exist, so nothing is
        // written for that case.
        if (c.bytes.empty())
            path = folder_ / L"no-such-folder" / L"x.db";
        else
            WriteFile(path, c.bytes);

        EXPECT_FALSE(SwitchDatabase(path.wstring()).complete());

        EXPECT_EQ(g_settings.customDatabasePath, dbPath_.wstring());
        ExpectSameSavedCatalogue(EditCatalogue(), before);
        EXPECT_TRUE(undoSlot.valid);
        EXPECT_EQ(g_faviconIndex[L"a.example"], 3);
        // The failed attempt must not leave the current catalogue counted as unread from its file.
        EXPECT_FALSE(CatalogueFileUnread());
        if (!c.bytes.empty()) {
            EXPECT_EQ(FileBytes(path), c.bytes);
        }
        // No settings file appears, so the refused path was never stored.
        EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    }
}

TEST_F(DatabaseSwitch, SaveAsCopiesTheSavedCatalogueAndMakesTheCopyCurrent) {
    FillSampleCatalogue();
    const AppState expected = EditCatalogue();
    const auto copy = folder_ / L"copy.db";

    // The catalogue was never saved first, yet the copy's dump equals the current file's, so the
    // catalogue that gets copied is the one saved to the current file.
    ASSERT_TRUE(SaveDatabaseAs(copy.wstring()));

    EXPECT_EQ(g_settings.customDatabasePath, copy.wstring());
    EXPECT_EQ(RawDb(copy).Dump(), RawDb(dbPath_).Dump());
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), expected);
}

TEST_F(DatabaseSwitch, SaveAsFailsWithoutChangingTheCurrentFile) {
    FillSampleCatalogue();
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    EXPECT_FALSE(SaveDatabaseAs((folder_ / L"missing" / L"copy.db").wstring()));
    // Neither a missing folder nor the current file itself is accepted as the target; the current
    // path and its saved URL count stay as they were.
    EXPECT_FALSE(SaveDatabaseAs(dbPath_.wstring())) << "a copy onto itself";
    EXPECT_EQ(g_settings.customDatabasePath, dbPath_.wstring());
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT COUNT(*) FROM urls;"), "4");
}

// After a load that could not read the file, the catalogue in memory is not
// the stored one; a copy made current would be emptied by the next save.
TEST_F(DatabaseSwitch, SaveAsRefusesACatalogueThatWasNeverRead) {
    // The current file holds text, so the load is incomplete and the URL added next exists only in
    // memory.
    WriteFile(dbPath_, "not a database");
    EditCatalogue() = AppState{};
    DefaultGroupId();
    ASSERT_FALSE(LoadCatalogue().complete());
    AddUrlToGroup(DefaultGroupId(), L"https://captured.example/");
    const auto copy = folder_ / L"copy.db";

    EXPECT_FALSE(SaveDatabaseAs(copy.wstring()));

    // No copy is created, the path stays the same, and the unreadable file keeps its text.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(g_settings.customDatabasePath, dbPath_.wstring());
    EXPECT_EQ(FileBytes(dbPath_), "not a database");
}
