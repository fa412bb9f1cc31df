// The save after a capture writes only the captured rows when nothing else
// changed since the last save, and the stored rows it needs come from the
// load. These tests hold both to the whole rewrite: the file must end equal,
// row for row and id for id, to a second file rewritten whole from the same
// catalogue, whether the save took the short way or fell back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "model/CatalogueCounts.h"
#include "save_comparison_support.h"
#include "url_text_support.h"

namespace {

// Every test first calls SaveFirstCatalogue, which builds the catalogue and sets work_ and play_;
// later steps edit that catalogue and check, through ComparedOtherRows, whether the save that
// followed took the short way or compared the rest.
class SaveFiled : public SaveComparison {
   protected:
    // A catalogue with every kind of value, saved into both files.
    void SaveFirstCatalogue() {
        int def = DefaultGroupId();
        work_ = CreateGroup(L"Work");
        play_ = CreateGroup(L"Play");
        for (int i = 0; i < 30; ++i) {
            const std::wstring url = L"https://site" + std::to_wstring(i % 7) + L".example/" + std::to_wstring(i);
            AddUrlToGroup(i % 3 == 0 ? def : i % 3 == 1 ? work_ : play_, url);
            // Only odd i get a title, so site0.example/0, site2.example/2, site4.example/4 and
            // site6.example/6 stay untitled, which the title tests below rely on.
            if (i % 2) EditCatalogue().titles[url] = L"Title " + std::to_wstring(i);
            if (i % 5 == 0) EditCatalogue().openCounts[url] = i;
            if (i % 4 == 0) EditCatalogue().pinnedUrls.insert(url);
            // Reminders go to i = 0, 9, 18 and 27.
            if (i % 9 == 0) {
                EditCatalogue().reminderDates[url] = L"2027-01-01 09:00";
                EditCatalogue().reminderActions[url] = ReminderAction::Open;
                EditCatalogue().reminderRepeats[url] = ReminderRepeat::Daily;
            }
            // Tags go to i = 0, 6, 12, 18 and 24, so site0.example/0 holds two tags, which the
            // reorder step below swaps.
            if (i % 6 == 0) EditCatalogue().urlTags[url] = {L"News", L"later"};
        }
        EditCatalogue().tagNames = {L"News", L"later"};
        EditCatalogue().autoGroupRules = {{L"play", L"Play"}};
        // The first save is the program's whole save, so both files start equal and the stored
        // rows are filled from it.
        ExpectSameFiles("first catalogue");
    }

    // The list is captured by copy, so the returned function stays usable after the caller's
    // temporary vector is gone.
    static SaveFunction Filing(const std::vector<std::wstring>& filed) {
        return [filed] { return SaveFiledUrls(filed); };
    }

    // Whether the last save compared stored rows other than the filed ones
    // with the catalogue, which only the long way does.
    static bool ComparedOtherRows(const std::vector<std::wstring>& filed) {
        // Filed URLs are skipped because the short way writes those rows itself; a row counts only
        // if its check mark equals the latest save's number. With an empty list, any row checked
        // by the last save counts.
        const std::set<std::wstring> newRows(filed.begin(), filed.end());
        for (const auto& [url, row] : g_storedRows.urls)
            if (!newRows.count(url) && row.valuesCheckedBySave == g_storedRows.saveCount) return true;
        return false;
    }

    // Both files edited alike by another program.
    void EditBoth(const std::string& sql) {
        // The same SQL goes to both files so their dumps stay comparable after the edit.
        for (const auto& path : {changed_, whole_}) {
            RawDb other(path);
            ASSERT_EQ(other.Exec(sql), SQLITE_OK) << sql;
        }
    }

    // The program starting again on the first file.
    static void Restart() {
        // Catalogue and stored rows are cleared before the load, so whatever is kept afterwards
        // comes from reading the file alone.
        EditCatalogue() = AppState{};
        g_storedRows = StoredRows{};
        DefaultGroupId();
        ASSERT_TRUE(LoadCatalogue().complete());
    }

    // Zero until SaveFirstCatalogue creates the groups.
    int work_ = 0, play_ = 0;
};

// One capture step: the function makes the edits and returns the URLs to file, and alone tells
// whether the filing save should skip comparing the other rows.
struct Capture {
    const char* name;
    std::function<std::vector<std::wstring>()> file;
    bool alone;  // the save writes the captured rows without comparing the rest
};

}  // namespace

// The captures run in order on one catalogue, so each sees the edits of those before; the twin
// step depends on the odd URL already being filed.
TEST_F(SaveFiled, CapturesLeaveTheSameFileAsTheWholeRewrite) {
    SaveFirstCatalogue();
    // Ends in an unpaired UTF-16 surrogate; the twin below differs only by ending in U+FFFD.
    const std::wstring odd = std::wstring(L"https://odd.example/") + L'\xD800';
    const Capture captures[] = {
        {"one URL at the end of the default group", [] {
             AddUrlToGroup(DefaultGroupId(), L"https://new1.example");
             return std::vector<std::wstring>{L"https://new1.example"};
         }, true},
        {"URLs into two groups at once", [&] {
             AddUrlToGroup(work_, L"https://new2.example");
             AddUrlToGroup(play_, L"https://new3.example");
             AddUrlToGroup(work_, L"https://new4.example");
             return std::vector<std::wstring>{L"https://new2.example", L"https://new3.example", L"https://new4.example"};
         }, true},
        {"a URL into a group a rule created", [] {
             // The group is new, so its row is not yet in the file, yet the capture is still
             // expected to be written alone.
             AddUrlToGroup(FindOrCreateGroup(L"Ruled"), L"https://new5.example");
             return std::vector<std::wstring>{L"https://new5.example"};
         }, true},
        {"a URL with tags that have rows", [] {
             AddUrlToGroup(DefaultGroupId(), L"https://new6.example");
             // The list holds a repeated tag and a different order from tagNames.
             EditCatalogue().urlTags[L"https://new6.example"] = {L"later", L"News", L"later"};
             return std::vector<std::wstring>{L"https://new6.example"};
         }, true},
        {"a URL with a tag that has no row yet", [] {
             AddUrlToGroup(DefaultGroupId(), L"https://new7.example");
             // The tag gets a name in the catalogue but has no row in the file yet.
             EditCatalogue().tagNames.push_back(L"Fresh");
             EditCatalogue().urlTags[L"https://new7.example"] = {L"Fresh"};
             return std::vector<std::wstring>{L"https://new7.example"};
         }, true},
        {"a URL with a title, a pin and a reminder", [] {
             const std::wstring url = L"https://new8.example";
             AddUrlToGroup(DefaultGroupId(), url);
             EditCatalogue().titles[url] = L"Captured";
             EditCatalogue().pinnedUrls.insert(url);
             EditCatalogue().reminderDates[url] = L"2027-02-02 10:00";
             return std::vector<std::wstring>{url};
         }, true},
        {"a title set without its save, then a capture", [] {
             // The title belongs to an already stored row and was not saved, so the next save has
             // to compare the other rows.
             EditCatalogue().titles[L"https://site0.example/0"] = L"Unsaved";
             AddUrlToGroup(DefaultGroupId(), L"https://new9.example");
             return std::vector<std::wstring>{L"https://new9.example"};
         }, false},
        {"a URL filed at the front of its group", [&] {
             AddUrlToGroup(work_, L"https://new10.example");
             auto& urls = EditGroupById(work_)->urls;
             // Rotating moves the new URL from the end to the front, which shifts the position of
             // every other Work URL.
             std::rotate(urls.begin(), urls.end() - 1, urls.end());
             return std::vector<std::wstring>{L"https://new10.example"};
         }, false},
        {"a group renamed without its save, then a capture", [&] {
             RenameGroup(play_, L"Games");
             AddUrlToGroup(play_, L"https://new11.example");
             return std::vector<std::wstring>{L"https://new11.example"};
         }, false},
        {"a URL removed without its save, then a capture", [&] {
             // Forget drops the URL from its group and from allUrls without any save.
             Forget(L"https://site1.example/1");
             AddUrlToGroup(DefaultGroupId(), L"https://new12.example");
             return std::vector<std::wstring>{L"https://new12.example"};
         }, false},
        {"a URL the file can only hold as one with a filed one", [&] {
             AddUrlToGroup(DefaultGroupId(), odd);
             return std::vector<std::wstring>{odd};
         }, true},
        {"its twin", [] {
             const std::wstring twin = L"https://odd.example/\uFFFD";
             AddUrlToGroup(DefaultGroupId(), twin);
             return std::vector<std::wstring>{twin};
         }, false},
        {"a URL after two catalogue URLs share a row", [] {
             AddUrlToGroup(DefaultGroupId(), L"https://new13.example");
             return std::vector<std::wstring>{L"https://new13.example"};
         }, false},
    };
    for (const Capture& capture : captures) {
        // The edits happen before the save, and the returned list is both what gets filed and what
        // ComparedOtherRows excludes.
        std::vector<std::wstring> filed = capture.file();
        ExpectSameFiles(capture.name, Filing(filed));
        EXPECT_EQ(ComparedOtherRows(filed), !capture.alone) << capture.name;
        // Later captures build on earlier ones, so the loop stops at the first failure.
        if (HasFailure()) break;
    }
}

TEST_F(SaveFiled, TheLoadKeepsTheRowsItReadAndTheFirstCaptureIsWrittenAlone) {
    SaveFirstCatalogue();
    // A direct read of the file serves as the reference for what the load should keep.
    RawDb file(changed_);
    StoredRows read;
    ASSERT_TRUE(ReadStoredRows(file.get(), read));

    Restart();
    ASSERT_TRUE(g_storedRows.valid);
    EXPECT_EQ(g_storedRows.path, changed_.wstring());
    // The kept change counter has to match the file, or the next save would treat the file as
    // changed by someone else.
    EXPECT_EQ(g_storedRows.changeCounter, ReadFileChangeCounter(changed_.wstring()).value_or(0));
    EXPECT_TRUE(g_storedRows.catalogueInStep);
    ASSERT_EQ(g_storedRows.urls.size(), read.urls.size());
    for (const auto& [url, row] : read.urls) {
        auto kept = g_storedRows.urls.find(url);
        ASSERT_NE(kept, g_storedRows.urls.end());
        const StoredUrlRow& k = kept->second;
        EXPECT_EQ(std::tie(k.id, k.groupRowId, k.sortOrder, k.title, k.values, k.hasCreated, k.foreignTypes),
                  std::tie(row.id, row.groupRowId, row.sortOrder, row.title, row.values, row.hasCreated,
                           row.foreignTypes));
    }
    ASSERT_EQ(g_storedRows.tagLinks.size(), read.tagLinks.size());
    // Tag links are matched per URL row id.
    for (const auto& [id, links] : read.tagLinks) EXPECT_EQ(g_storedRows.tagLinks[id].tagIds, links.tagIds);

    AddUrlToGroup(DefaultGroupId(), L"https://after-start.example");
    ExpectSameFiles("first capture after the start", Filing({L"https://after-start.example"}));
    // Right after a load, the first capture is written without comparing the other rows.
    EXPECT_FALSE(ComparedOtherRows({L"https://after-start.example"}));
}

// Each edit is made by another program on both files before a restart; inStep says whether the
// load should accept the rows as matching the catalogue. Only "nothing" and the extra link are
// expected to stay in step.
TEST_F(SaveFiled, RowsTheCatalogueDoesNotTakeInAsStoredSendTheFirstCaptureTheLongWay) {
    struct Edit {
        const char* name;
        const char* sql;
        bool inStep;
    };
    const Edit edits[] = {
        {"nothing", "SELECT 1;", true},
        {"a title equal to its URL", "UPDATE urls SET title = url WHERE id = 3;", false},
        {"empty text for NULL", "UPDATE urls SET updated = '' WHERE id = 4;", false},
        {"a negative open count", "UPDATE urls SET open_count = -3 WHERE id = 5;", false},
        {"a pin stored as 2", "UPDATE urls SET pinned = 2 WHERE id = 6;", false},
        {"a reminder code without a date",
         "UPDATE urls SET reminder_action = 1 WHERE id = (SELECT min(id) FROM urls WHERE reminder_date IS NULL);",
         false},
        {"a reminder repetition this version does not know",
         "UPDATE urls SET reminder_repeat = 9 WHERE reminder_date IS NOT NULL;", false},
        {"a gap in the positions", "UPDATE urls SET sort_order = sort_order + 5 WHERE sort_order > 2;", false},
        {"a count stored as a fraction", "UPDATE urls SET open_count = 2.5 WHERE id = 8;", false},
        {"a title stored as bytes", "UPDATE urls SET title = X'4142' WHERE id = 11;", false},
        {"a group whose name folds onto another",
         "INSERT INTO groups (name, sort_order) VALUES ('work', 9);"
         "UPDATE urls SET group_id = (SELECT id FROM groups WHERE name = 'work') WHERE id = 9;",
         false},
        {"a link added by another program", "INSERT INTO url_tags (url_id, tag_id) VALUES (2, 2);", true},
        {"a tag with an empty name and a link to it",
         "INSERT INTO tags (name) VALUES ('');"
         "INSERT INTO url_tags (url_id, tag_id) SELECT 10, id FROM tags WHERE name = '';",
         false},
    };
    int run = 0;
    for (const Edit& edit : edits) {
        ++run;
        // Each run gets its own pair of files, so no earlier edit carries over; TearDown removes
        // the whole folder.
        changed_ = folder_ / ("changed-" + std::to_string(run) + ".db");
        whole_ = folder_ / ("whole-" + std::to_string(run) + ".db");
        g_settings.customDatabasePath = changed_.wstring();
        // SaveFirstCatalogue builds the catalogue again and sets work_ and play_ anew, so it must
        // start from an empty state.
        EditCatalogue() = AppState{};
        g_storedRows = StoredRows{};
        SaveFirstCatalogue();
        EditBoth(edit.sql);
        Restart();
        EXPECT_TRUE(g_storedRows.valid) << edit.name;
        EXPECT_EQ(g_storedRows.catalogueInStep, edit.inStep) << edit.name;
        AddUrlToGroup(DefaultGroupId(), L"https://after-start.example");
        ExpectSameFiles(edit.name, Filing({L"https://after-start.example"}));
        // The short way is expected exactly when the load judged the rows in step.
        EXPECT_EQ(ComparedOtherRows({L"https://after-start.example"}), !edit.inStep) << edit.name;
        if (HasFailure()) break;
    }
}

TEST_F(SaveFiled, AFileWrittenByAnotherProgramAfterTheLoadIsReadAgain) {
    SaveFirstCatalogue();
    Restart();
    // The edit comes after the load, so the kept change counter no longer matches the file.
    EditBoth("UPDATE urls SET title = 'edited elsewhere' WHERE id = 2;");
    AddUrlToGroup(DefaultGroupId(), L"https://after-edit.example");
    ExpectSameFiles("capture after an outside edit", Filing({L"https://after-edit.example"}));
    RawDb db(changed_);
    // No row keeps the outside title, because the file must end equal to a rewrite from the
    // catalogue, which never had it.
    EXPECT_EQ(db.Value("SELECT count(*) FROM urls WHERE title = 'edited elsewhere';"), "0");
}

TEST_F(SaveFiled, FetchedTitlesWrittenOnTheirOwnLeaveTheNextCaptureAlone) {
    SaveFirstCatalogue();
    struct Case {
        const char* name;
        const wchar_t* untitled;  // a URL of the first catalogue without a title
        bool allWrittenNoted;
    };
    // Both URLs come from even i, so neither has a title before the case sets one.
    const Case cases[] = {{"titles written, not noted", L"https://site0.example/0", false},
                          {"titles written and noted", L"https://site2.example/2", true}};
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_FALSE(EditCatalogue().titles.count(c.untitled)) << c.name;
        EditCatalogue().titles[c.untitled] = L"Fetched";
        ASSERT_EQ(SaveTitles({c.untitled}), SaveResult::Saved);
        // Only after this note may the capture's save leave the other rows uncompared.
        if (c.allWrittenNoted) NoteFetchedTitlesWritten();
        // n gives each case a captured URL of its own.
        const std::wstring url = L"https://captured" + std::to_wstring(++n) + L".example";
        AddUrlToGroup(DefaultGroupId(), url);
        ExpectSameFiles(c.name, Filing({url}));
        EXPECT_EQ(ComparedOtherRows({url}), !c.allWrittenNoted) << c.name;
    }
}

// A fetched title reaches the file by a write of its own, or needs none when
// it only repeats its URL (the file holds that as no title). Once every
// applied title is written and noted, closing compares no stored row, unless
// another edit came between.
TEST_F(SaveFiled, ClosingAfterFetchedTitlesComparesNoRowUnlessAnotherEditCameBetween) {
    struct Case {
        const char* name;
        std::wstring untitled;  // a URL of the first catalogue without a title
        std::wstring title;     // as fetched: the URL itself for a page without one
        std::function<void()> between;
        bool alone;
    };
    // site2.example/2 stands in as a page without a title: its fetched title is the URL itself.
    const std::wstring repeating = L"https://site2.example/2";
    const Case cases[] = {
        {"a title written on its own", L"https://site0.example/0", L"Fetched 0", nullptr, true},
        {"a page without a title", repeating, repeating, nullptr, true},
        {"a title, and a pin between it and its write", L"https://site4.example/4", L"Fetched 4",
         [] { EditCatalogue().pinnedUrls.insert(L"https://site1.example/1"); }, false},
        {"a title after that save", L"https://site6.example/6", L"Fetched 6", nullptr, true},
    };
    SaveFirstCatalogue();
    // After the restart, the stored rows come from the load rather than from a save.
    Restart();
    for (const Case& c : cases) {
        ASSERT_FALSE(g_app.titles.count(c.untitled)) << c.name;
        // The edit count is read before the title is set, and that value is handed to
        // NoteFetchedTitleApplied.
        const uint64_t before = CatalogueEditCount();
        EditCatalogue().titles[c.untitled] = c.title;
        NoteFetchedTitleApplied(before);
        if (c.between) c.between();
        // A title equal to its URL is skipped here, because the file holds such a title as none.
        if (c.title != c.untitled) {
            ASSERT_EQ(SaveTitles({c.untitled}), SaveResult::Saved) << c.name;
        }
        NoteFetchedTitlesWritten();
        // SaveCatalogue stands for the save made on closing; the empty list passed below means any
        // row it checked counts.
        ExpectSameFiles(c.name, SaveCatalogue);
        EXPECT_EQ(ComparedOtherRows({}), !c.alone) << c.name;
        if (HasFailure()) break;
    }
    RawDb db(changed_);
    // The pin case went the long way, yet its fetched title still reached the file.
    EXPECT_EQ(db.Value("SELECT title FROM urls WHERE url = 'https://site4.example/4';"), "Fetched 4");
    // Narrowing each wide character works here only because the URL is plain ASCII.
    EXPECT_EQ(db.Value("SELECT count(*) FROM urls WHERE url = '" + std::string(repeating.begin(), repeating.end()) +
                       "' AND title IS NULL;"),
              "1");
}

// Closing saves the catalogue whatever happened before. When nothing was
// edited since the rows last matched it, that save writes no URL row; any
// edit, even one that leaves every size as it was, sends it the long way.
TEST_F(SaveFiled, ASaveOfAnUntouchedCatalogueComparesNoRowAndAnyEditStillReachesTheFile) {
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool alone;
        // Every step uses the whole save except the capture, which overrides it with the filing
        // save.
        SaveFunction save = SaveCatalogue;
    };
    const std::wstring titled = L"https://site1.example/1";
    // i = 7 gives this URL: host 7 % 7 = 0, path 7, with a title and no open count.
    const std::wstring plain = L"https://site0.example/7";
    const Step steps[] = {
        {"nothing, right after the load", [] {}, true},
        {"a title typed over, not saved", [&] { EditCatalogue().titles[titled] = L"Typed"; }, false},
        {"nothing, right after that save", [] {}, true},
        {"an opening counted, not saved", [&] { AddOpen(plain); }, false},
        {"a reminder moved, not saved",
         [&] { EditCatalogue().reminderDates[L"https://site0.example/0"] = L"2027-02-02 10:00"; }, false},
        {"a URL's tags reordered, not saved",
         [&] { std::swap(EditCatalogue().urlTags[L"https://site0.example/0"][0],
                         EditCatalogue().urlTags[L"https://site0.example/0"][1]); }, false},
        {"a verdict, which the file does not hold", [&] { SetValidationStatus(plain, L"\u2714 OK"); }, true},
        {"a capture", [] { AddUrlToGroup(DefaultGroupId(), L"https://captured.example"); }, true,
         Filing({L"https://captured.example"})},
        {"nothing, right after the capture's save", [] {}, true},
    };
    SaveFirstCatalogue();
    Restart();
    for (const Step& step : steps) {
        step.edit();
        ExpectSameFiles(step.name, step.save);
        // The captured URL is passed on every step; before its capture it has no stored row, so
        // excluding it changes nothing.
        EXPECT_EQ(ComparedOtherRows({L"https://captured.example"}), !step.alone) << step.name;
        if (HasFailure()) break;
    }
    RawDb db(changed_);
    // The typed title reached the file through the long-way save that followed it.
    EXPECT_EQ(db.Value("SELECT title FROM urls WHERE url = 'https://site1.example/1';"), "Typed");
}
