// Titles fetched from the web are saved as updates of their rows when the
// file is as our last save left it, and by the whole save otherwise; either
// way the file then holds exactly the catalogue.
#include <cstring>
#include <fstream>
#include <functional>

#include "storage/FaviconStore.h"
#include "storage/FetchedWrites.h"
#include "storage/StoredRows.h"
#include "storage_test_support.h"

namespace {

class SaveTitles_ : public StorageTest {
   protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_storedRows = StoredRows{};
        FillSampleCatalogue();
        ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    }
    void TearDown() override {
        g_storedRows = StoredRows{};
        StorageTest::TearDown();
    }
    std::string StoredTitle(const std::wstring& url) {
        return RawDb(dbPath_).Value("SELECT ifnull(title, 'NULL') FROM urls WHERE url = '" + Utf8FromWide(url) + "';");
    }
    const std::wstring b_ = L"https://b.example/\U0001F600", d_ = L"https://d.example/x?y=1";
};

}  // namespace

TEST_F(SaveTitles_, WritesTheTitlesAsUpdatesAndKeepsTheStoredRowsTrusted) {
    EditCatalogue().titles[b_] = L"Smile \u00e9";
    EditCatalogue().titles[d_] = d_;  // a page without a title: stored as none
    ASSERT_EQ(SaveTitles({b_, d_}), SaveResult::Saved);
    EXPECT_EQ(StoredTitle(b_), "Smile \xC3\xA9");
    EXPECT_EQ(StoredTitle(d_), "NULL");
    EXPECT_TRUE(g_storedRows.valid);
    EXPECT_EQ(ReadFileChangeCounter(dbPath_.wstring()).value_or(0), g_storedRows.changeCounter);
    AppState expected = EditCatalogue();
    expected.titles.erase(d_);  // a title equal to the URL reads back as none
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), expected);

    // The next ordinary save still knows the file: it changes one row and
    // leaves the fetched titles alone.
    EditCatalogue() = expected;
    EditCatalogue().titles[L"http://c.example/"] = L"C again";
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    EXPECT_EQ(StoredTitle(b_), "Smile \xC3\xA9");
    EXPECT_EQ(StoredTitle(L"http://c.example/"), "C again");
}

TEST_F(SaveTitles_, FallsBackToTheWholeSaveWhenRowsAreMissingOrTheFileChanged) {
    struct Case {
        const char* name;
        std::wstring url;  // whose title arrives
        std::function<void()> before;
    };
    const std::wstring fresh = L"https://fresh.example/";
    const Case cases[] = {
        {"a URL that has no row yet (its filing was not saved)", fresh, [&] { AddUrlToGroup(DefaultGroupId(), fresh); }},
        {"another program wrote the file", b_,
         [&] { RawDb(dbPath_).Exec("UPDATE groups SET updated = '2000-01-01 00:00:00' WHERE name = 'Empty';"); }},
        {"nothing known of the file", d_, [] { g_storedRows = StoredRows{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EditCatalogue().titles[c.url] = std::wstring(L"Title for ") + std::wstring(c.name, c.name + strlen(c.name));
        ASSERT_EQ(SaveTitles({c.url}), SaveResult::Saved);
        const AppState expected = EditCatalogue();
        ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), expected);
        EditCatalogue() = expected;
        ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    }
}

TEST_F(SaveTitles_, AFileThatWasNeverReadIsLeftAlone) {
    std::ofstream(dbPath_, std::ios::binary | std::ios::trunc) << "not a database";
    EditCatalogue() = AppState{};
    DefaultGroupId();
    ASSERT_FALSE(LoadCatalogue().complete());
    EXPECT_EQ(SaveTitles({b_}), SaveResult::LeftUnread);
}

// Icons are written between saves; the next save must still know the file,
// or every capture after an icon arrived would read all stored rows again.
TEST_F(SaveTitles_, StoringIconsKeepsTheStoredRowsInStepWithTheFile) {
    StoreFavicons({{L"a.example", std::string("\x89PNG-bytes", 10)}});
    EXPECT_TRUE(g_storedRows.valid);
    EXPECT_EQ(ReadFileChangeCounter(dbPath_.wstring()).value_or(0), g_storedRows.changeCounter);
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM favicons;"), "1");

    // A write by another program in between is noticed by the next writer.
    RawDb(dbPath_).Exec("UPDATE groups SET updated = '2000-01-01 00:00:00' WHERE name = 'Empty';");
    StoreFavicons({{L"b.example", std::string("\x89PNG-other", 10)}});
    EXPECT_NE(ReadFileChangeCounter(dbPath_.wstring()).value_or(0), g_storedRows.changeCounter);
    const AppState expected = EditCatalogue();
    EditCatalogue().titles[b_] = L"after the other program";
    ASSERT_EQ(SaveTitles({b_}), SaveResult::Saved);
    EXPECT_EQ(StoredTitle(b_), "after the other program");
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT ifnull(updated, 'NULL') FROM groups WHERE name = 'Empty';"), "NULL")
        << "the whole save wrote the catalogue over the other program's change";
}

// While titles stream in, they are committed by a writer thread of their own.
TEST_F(SaveTitles_, AQueuedWriteIsCommittedByTheWriterAndTakenIn) {
    EditCatalogue().titles[b_] = L"From the writer";
    std::optional<FetchedWrite> write = PrepareFetchedWrite({b_}, {{L"w.example", std::string("\x89PNG-w", 6)}});
    ASSERT_TRUE(write);
    ASSERT_TRUE(QueueFetchedWrite(*write));
    EXPECT_FALSE(QueueFetchedWrite(*write)) << "one write on its way at a time";
    EXPECT_FALSE(TakeInFetchedWrites(true)) << "the titles were written";
    EXPECT_FALSE(FetchedWriteOnItsWay());
    EXPECT_EQ(StoredTitle(b_), "From the writer");
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM favicons WHERE domain = 'w.example';"), "1");
    EXPECT_TRUE(g_storedRows.valid);
    EXPECT_EQ(ReadFileChangeCounter(dbPath_.wstring()).value_or(0), g_storedRows.changeCounter)
        << "the stored rows describe the file after the writer's commit";
}

// A save of the program's own waits for the writer's commit instead of
// meeting it in the file: both land, and the stored rows stay in step.
TEST_F(SaveTitles_, TheProgramsOwnSaveWaitsForTheWriter) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        EditCatalogue().titles[b_] = L"Fetched " + std::to_wstring(round);
        std::optional<FetchedWrite> write = PrepareFetchedWrite({b_}, {});
        ASSERT_TRUE(write);
        ASSERT_TRUE(QueueFetchedWrite(*write));
        EditCatalogue().titles[d_] = L"Typed " + std::to_wstring(round);
        ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
        EXPECT_FALSE(FetchedWriteOnItsWay());
        EXPECT_EQ(StoredTitle(b_), "Fetched " + std::to_string(round));
        EXPECT_EQ(StoredTitle(d_), "Typed " + std::to_string(round));
        EXPECT_TRUE(g_storedRows.valid);
        EXPECT_EQ(ReadFileChangeCounter(dbPath_.wstring()).value_or(0), g_storedRows.changeCounter);
    }
}

TEST_F(SaveTitles_, AQueuedWriteToAFileAnotherProgramChangedLeavesTheTitlesToTheWholeSave) {
    EditCatalogue().titles[b_] = L"Not written over a stranger's change";
    std::optional<FetchedWrite> write = PrepareFetchedWrite({b_}, {});
    ASSERT_TRUE(write);
    RawDb(dbPath_).Exec("UPDATE groups SET updated = '2000-01-01 00:00:00' WHERE name = 'Empty';");
    ASSERT_TRUE(QueueFetchedWrite(*write));
    EXPECT_TRUE(TakeInFetchedWrites(true)) << "the whole save is due";
    EXPECT_EQ(StoredTitle(b_), "NULL");
    EXPECT_FALSE(g_storedRows.valid) << "the next save reads the file again";
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
    EXPECT_EQ(StoredTitle(b_), "Not written over a stranger's change");
}
