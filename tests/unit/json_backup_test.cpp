// The JSON backup: the exact document the export writes, the round trip
// through a Replace into an empty catalogue, Merge's rules, Replace as one
// undo step, and that no broken file (however it is broken, and in a
// thousand random ways) changes anything.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "formats/BackupCommands.h"
#include "formats/BackupDocument.h"
#include "formats/Utf8TextFile.h"
#include "json_test_support.h"
#include "model/Undo.h"
#include "storage_test_support.h"
#include "url_text_support.h"

namespace {

// The fixture clears both undo slots after StorageTest's setup, so each CanUndo check sees only
// what this test's own imports recorded.
class JsonBackupTest : public StorageTest {
   protected:
    void SetUp() override {
        StorageTest::SetUp();
        undoSlot = UndoSnapshot{};
        redoSlot = UndoSnapshot{};
    }
    // File writes raw bytes, which broken or non-UTF-8 inputs need. Backup goes through
    // WriteUtf8TextFile and fails the test unless that write returned Ok.
    std::wstring File(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = (folder_ / name).wstring();
        WriteFileBytes(path, bytes);
        return path;
    }
    std::wstring Backup(const std::wstring& name, const std::wstring& text) {
        const std::wstring path = (folder_ / name).wstring();
        EXPECT_EQ(WriteUtf8TextFile(path, text), TextFileWrite::Ok);
        return path;
    }
    // The callback answers the importer's question about the mode with a fixed mode, the answer a
    // user would give.
    static BackupImportOutcome Import(const std::wstring& path, BackupMode mode) {
        return ImportJsonBackupFile(path, [mode] { return std::optional<BackupMode>(mode); });
    }
};

// Even an empty catalogue writes all four arrays, each with its opening and closing bracket on
// separate lines.
TEST_F(JsonBackupTest, EmptyCatalogueExportsTheElevenLines) {
    EXPECT_EQ(BuildJsonBackup(AppState{}),
              L"{\n  \"version\": \"1.3.5\",\n  \"groups\": [\n  ],\n  \"tags\": [\n  ],\n"
              L"  \"autoTagRules\": [\n  ],\n  \"autoGroupRules\": [\n  ]\n}\n");
}

// One URL with every member, one with the members that are left out when
// they hold nothing (a title equal to the URL, a zero count, a reminder with
// action and repeat 0), and a group without URLs.
TEST_F(JsonBackupTest, ExportWritesEachMemberOnlyWhenItHoldsSomething) {
    // full carries double quotes, which the export must escape; bare carries only the URL.
    const std::wstring full = L"https://a.example/\"q\"", bare = L"https://b.example/";
    // The backslash in this name must be escaped, while the é is written as it stands.
    const int work = CreateGroup(L"Work\\Caf\u00e9");
    CreateGroup(L"Empty");
    // Both URLs are filed directly into the first group, with allUrls kept matching so that the
    // catalogue stays consistent.
    EditCatalogue().groups[0].urls = {full, bare};
    EditCatalogue().allUrls = {full, bare};
    (void)work;
    // bare's title equals its URL, so the export leaves it out; the tab in full's title must come
    // out as \t.
    EditCatalogue().titles = {{full, L"Tab\there"}, {bare, bare}};
    EditCatalogue().createdAt = {{full, L"2024-01-02 03:04:05"}};
    EditCatalogue().updatedAt = {{full, L"2024-02-03 04:05:06"}};
    // A count of zero is omitted, while 7 is written as a quoted string.
    EditCatalogue().openCounts = {{full, 7}, {bare, 0}};
    EditCatalogue().lastOpenedAt = {{full, L"2024-03-04 05:06:07"}};
    EditCatalogue().pinnedUrls = {full};
    // bare has a reminder date but no action entry and a None repeat. The expected text shows its
    // action written as 0 and its repeat left out.
    EditCatalogue().reminderDates = {{full, L"2025-01-01 09:00"}, {bare, L"2025-02-02 10:30"}};
    EditCatalogue().reminderActions = {{full, ReminderAction::Both}};
    EditCatalogue().reminderRepeats = {{full, ReminderRepeat::Weekly}, {bare, ReminderRepeat::None}};
    // An empty tag list is omitted, as the second URL's block shows.
    EditCatalogue().urlTags = {{full, {L"x", L"y\"z"}}, {bare, {}}};
    EditCatalogue().groupUpdatedAt = {{L"Work\\Caf\u00e9", L"2023-01-01 00:00:00"}};
    EditCatalogue().tagNames = {L"x", L"y\"z"};
    EditCatalogue().tagUpdatedAt = {{L"x", L"2022-01-01 00:00:00"}};
    EditCatalogue().autoTagRules = {{L"a.example", L"x"}};
    EditCatalogue().autoGroupRules = {{L"b.", L"Work\\Caf\u00e9"}, {L"c", L"Empty"}};
    // Members follow a fixed order. "Empty" has no update time, so only its name and an empty urls
    // array appear. The tag y"z lacks a time, so only its name is written.
    EXPECT_EQ(BuildJsonBackup(EditCatalogue()),
              L"{\n"
              L"  \"version\": \"1.3.5\",\n"
              L"  \"groups\": [\n"
              L"    {\n"
              L"      \"name\": \"Work\\\\Caf\u00e9\",\n"
              L"      \"updated\": \"2023-01-01 00:00:00\",\n"
              L"      \"urls\": [\n"
              L"        {\n"
              L"          \"url\": \"https://a.example/\\\"q\\\"\",\n"
              L"          \"title\": \"Tab\\there\",\n"
              L"          \"created\": \"2024-01-02 03:04:05\",\n"
              L"          \"updated\": \"2024-02-03 04:05:06\",\n"
              L"          \"openCount\": \"7\",\n"
              L"          \"lastOpened\": \"2024-03-04 05:06:07\",\n"
              L"          \"pinned\": \"true\",\n"
              L"          \"reminderDate\": \"2025-01-01 09:00\",\n"
              L"          \"reminderAction\": \"2\",\n"
              L"          \"reminderRepeat\": \"2\",\n"
              L"          \"tags\": [\"x\", \"y\\\"z\"]\n"
              L"        },\n"
              L"        {\n"
              L"          \"url\": \"https://b.example/\",\n"
              L"          \"reminderDate\": \"2025-02-02 10:30\",\n"
              L"          \"reminderAction\": \"0\"\n"
              L"        }\n"
              L"      ]\n"
              L"    },\n"
              L"    {\n"
              L"      \"name\": \"Empty\",\n"
              L"      \"urls\": [\n"
              L"      ]\n"
              L"    }\n"
              L"  ],\n"
              L"  \"tags\": [\n"
              L"    {\n"
              L"      \"name\": \"x\",\n"
              L"      \"updated\": \"2022-01-01 00:00:00\"\n"
              L"    },\n"
              L"    {\n"
              L"      \"name\": \"y\\\"z\"\n"
              L"    }\n"
              L"  ],\n"
              L"  \"autoTagRules\": [\n"
              L"    {\"pattern\": \"a.example\", \"tagName\": \"x\"}\n"
              L"  ],\n"
              L"  \"autoGroupRules\": [\n"
              L"    {\"pattern\": \"b.\", \"groupName\": \"Work\\\\Caf\u00e9\"},\n"
              L"    {\"pattern\": \"c\", \"groupName\": \"Empty\"}\n"
              L"  ]\n"
              L"}\n");
}

// The sample catalogue is exported, the memory is cleared, and the file is replaced back in. Both
// the memory and the database must then match the original.
TEST_F(JsonBackupTest, ExportThenReplaceIntoAnEmptyCatalogueGivesTheSameCatalogue) {
    FillSampleCatalogue();
    const AppState expected = EditCatalogue();
    const std::wstring path = Backup(L"backup.json", BuildJsonBackup(EditCatalogue()));
    EditCatalogue() = AppState{};
    DefaultGroupId();  // what a fresh program holds
    const BackupImportOutcome outcome = Import(path, BackupMode::Replace);
    ASSERT_EQ(outcome.result, BackupImportResult::Imported);
    // These are the sample catalogue's counts of groups and URLs.
    EXPECT_EQ(outcome.counts.groupsCreated, 3);
    EXPECT_EQ(outcome.counts.urlsAdded, 4);
    ExpectSameSavedCatalogue(EditCatalogue(), expected);
    // And what was saved is the same catalogue.
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), expected);
}

// Titles come from web pages anyone writes: one that looks like the
// document's own punctuation stays one title and adds nothing else; a lone
// surrogate, which UTF-8 cannot carry, comes back as U+FFFD.
TEST_F(JsonBackupTest, HostileTextStaysInsideItsString) {
    // The URL, group name, title and tag all contain quotes, brackets and braces laid out like
    // backup members. Each must round-trip as a single string, and none may add a URL, group or
    // pin.
    const std::wstring url = L"https://evil.example/\"},{\"url\":\"https://injected/";
    const int group = CreateGroup(L"G\"]}, {\"name\": \"Injected");
    AddUrlToGroup(group, url);
    EditCatalogue().titles[url] = L"\"\n        },\n        {\n          \"url\": \"https://injected.example/\x01\\";
    EditCatalogue().urlTags[url] = {L"t\"], \"pinned\": \"true"};
    EditCatalogue().tagNames = {L"t\"], \"pinned\": \"true"};
    // 0xD800 is a high surrogate with no low one after it, so the UTF-8 written for it is the
    // replacement character.
    EditCatalogue().titles[L"https://lone.example/"] = std::wstring(L"x") + wchar_t(0xD800) + L"y";
    AddUrlToGroup(group, L"https://lone.example/");
    AppState expected = EditCatalogue();
    // Only this title is expected to differ after the round trip.
    expected.titles[L"https://lone.example/"] = L"x\uFFFDy";
    const std::wstring path = Backup(L"hostile.json", BuildJsonBackup(EditCatalogue()));
    EditCatalogue() = AppState{};
    ASSERT_EQ(Import(path, BackupMode::Replace).result, BackupImportResult::Imported);
    ExpectSameSavedCatalogue(EditCatalogue(), expected);
    // The tag text that imitates a pinned member must not pin the URL.
    EXPECT_FALSE(EditCatalogue().pinnedUrls.count(url));
}

TEST_F(JsonBackupTest, MergeAddsOnlyWhatTheCatalogueLacks) {
    // The catalogue already holds Work with a titled URL, the tag News and one rule; the merge
    // must keep all of them as they are.
    const int work = CreateGroup(L"Work");
    AddUrlToGroup(work, L"https://held.example/");
    EditCatalogue().titles[L"https://held.example/"] = L"kept";
    EditCatalogue().tagNames = {L"News"};
    EditCatalogue().autoTagRules = {{L"held", L"News"}};
    // The file tests each rule of the merge. "work" differs from Work only in case. held is given
    // again with another title and a pin. new has odd values and appears twice. There is also an
    // entry without a url, a group with an empty name, and a group whose name follows its urls.
    const std::wstring path = Backup(L"merge.json",
                                     LR"({
  "version": "1.3.5",
  "groups": [
    {"name": "work", "updated": "2020-01-01 00:00:00", "urls": [
      {"url": "https://held.example/", "title": "replaced?", "pinned": "true"},
      {"url": "https://new.example/", "captured": "2019-05-05 05:05:05", "openCount": " +12x",
       "pinned": "1", "reminderDate": "2030-01-01 08:00", "reminderAction": "x", "tags": ["news", "Fresh", "NEWS"]},
      {"url": "https://new.example/", "title": "second copy"},
      {"title": "no url"}
    ]},
    {"name": "", "urls": [{"url": "https://nameless.example/"}]},
    {"urls": [{"url": "https://unnamed.example/"}], "name": "Later"}
  ],
  "tags": [{"name": "fresh", "updated": "2021-01-01 00:00:00"}, {"name": "Other"}],
  "autoTagRules": [{"pattern": "held", "tagName": "News"}, {"pattern": "", "tagName": "x"}],
  "autoGroupRules": [{"pattern": "p", "groupName": "Work"}]
})");
    const BackupImportOutcome outcome = Import(path, BackupMode::Merge);
    ASSERT_EQ(outcome.result, BackupImportResult::Imported);
    // The group with an empty name creates nothing and adds nothing. The only two URLs added are
    // new (in Work) and unnamed (in Later).
    EXPECT_EQ(outcome.counts.groupsCreated, 1);  // "Later"; "work" is Work
    EXPECT_EQ(outcome.counts.urlsAdded, 2);
    ASSERT_EQ(EditCatalogue().groups.size(), 2u);
    EXPECT_EQ(EditCatalogue().groups[0].urls,
              (std::vector<std::wstring>{L"https://held.example/", L"https://new.example/"}));
    EXPECT_EQ(EditCatalogue().groups[1].name, L"Later");
    EXPECT_EQ(EditCatalogue().groups[1].urls, std::vector<std::wstring>{L"https://unnamed.example/"});
    // A URL the catalogue already holds keeps its title and pin state; the file's values for it
    // are ignored.
    EXPECT_EQ(EditCatalogue().titles[L"https://held.example/"], L"kept");
    EXPECT_FALSE(EditCatalogue().pinnedUrls.count(L"https://held.example/"));
    EXPECT_EQ(EditCatalogue().titles.count(L"https://new.example/"), 0u);  // the second copy is not read
    // The file's "captured" member fills createdAt.
    EXPECT_EQ(EditCatalogue().createdAt[L"https://new.example/"], L"2019-05-05 05:05:05");
    // " +12x" still reads as 12: the leading space, the plus sign and the trailing letters do not
    // spoil the number.
    EXPECT_EQ(EditCatalogue().openCounts[L"https://new.example/"], 12);
    // "1" counts as pinned, as well as "true".
    EXPECT_TRUE(EditCatalogue().pinnedUrls.count(L"https://new.example/"));
    EXPECT_EQ(EditCatalogue().reminderDates[L"https://new.example/"], L"2030-01-01 08:00");
    // The unreadable action "x" gives Notify for a URL that has a reminder date.
    EXPECT_EQ(EditCatalogue().reminderActions[L"https://new.example/"], ReminderAction::Notify);
    EXPECT_EQ(EditCatalogue().reminderRepeats.count(L"https://new.example/"), 0u);
    // The file's tag list joins the vocabulary first; the URL's tags take its spelling.
    EXPECT_EQ(EditCatalogue().tagNames, (std::vector<std::wstring>{L"News", L"fresh", L"Other"}));
    EXPECT_EQ(EditCatalogue().urlTags[L"https://new.example/"], (std::vector<std::wstring>{L"News", L"fresh"}));
    EXPECT_EQ(EditCatalogue().tagUpdatedAt[L"fresh"], L"2021-01-01 00:00:00");  // as the file spells it
    // The group's update time is keyed by the file's spelling, "work", even though the URLs went
    // into Work.
    EXPECT_EQ(EditCatalogue().groupUpdatedAt[L"work"], L"2020-01-01 00:00:00");
    EXPECT_EQ(EditCatalogue().createdAt.count(L"https://unnamed.example/"), 0u);  // no time given, none made up
    // The held/News rule is appended although an equal one exists, while the rule with an empty
    // pattern is dropped.
    ASSERT_EQ(EditCatalogue().autoTagRules.size(), 2u);  // appended again; the one without a pattern dropped
    EXPECT_EQ(EditCatalogue().autoGroupRules.size(), 1u);
    EXPECT_FALSE(CanUndo());  // a merge records no undo step

    // The same file again adds nothing and creates no group.
    const BackupImportOutcome again = Import(path, BackupMode::Merge);
    EXPECT_EQ(again.counts.groupsCreated, 0);
    EXPECT_EQ(again.counts.urlsAdded, 0);
    // A second merge appends the same rule yet again, which takes the count from 2 to 3; only
    // groups and URLs are matched against the catalogue.
    EXPECT_EQ(EditCatalogue().autoTagRules.size(), 3u);
}

// Replace swaps the rule lists too, so its undo brings the user's rules back
// (other undo steps keep the rules as they are), and redo takes the file's
// again; each step is saved as it is shown.
TEST_F(JsonBackupTest, ReplaceIsOneUndoStepThatBringsTheRulesBack) {
    // The saved state exists before the import, so the check after Undo can compare it with the
    // database.
    FillSampleCatalogue();
    SaveCatalogue();
    const AppState before = EditCatalogue();
    ASSERT_FALSE(before.autoTagRules.empty());
    ASSERT_FALSE(before.autoGroupRules.empty());
    // The file has no autoGroupRules, so Replace leaves that list empty rather than keeping the
    // user's rules.
    const std::wstring path =
        Backup(L"other.json",
               LR"({"groups": [{"name": "Only", "urls": [{"url": "https://only.example/"}]}],
                                         "tags": [{"name": "solo"}],
                                         "autoTagRules": [{"pattern": "only", "tagName": "solo"}]})");
    ASSERT_EQ(Import(path, BackupMode::Replace).result, BackupImportResult::Imported);
    ASSERT_EQ(EditCatalogue().groups.size(), 1u);
    EXPECT_EQ(EditCatalogue().allUrls, std::set<std::wstring>{L"https://only.example/"});
    EXPECT_EQ(EditCatalogue().tagNames, std::vector<std::wstring>{L"solo"});
    ASSERT_EQ(EditCatalogue().autoTagRules.size(), 1u);
    EXPECT_TRUE(EditCatalogue().autoGroupRules.empty());
    const AppState replaced = EditCatalogue();
    ASSERT_TRUE(CanUndo());
    // The menu text names the step, with & marking the access key and a tab before the shortcut.
    EXPECT_EQ(UndoMenuText(), L"&Undo Import from JSON\tCtrl+Z");

    Undo();
    ExpectSameSavedCatalogue(EditCatalogue(), before);
    const AppState afterUndo = EditCatalogue();
    // Undo must also have saved: a reload gives what memory shows.
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), afterUndo);

    Redo();
    ExpectSameSavedCatalogue(EditCatalogue(), replaced);
    // A fresh process adds its default group to the file's one; the rules
    // it reads are the file's.
    const AppState reloaded = LoadIntoFreshCatalogue();
    ASSERT_EQ(reloaded.autoTagRules.size(), 1u);
    EXPECT_EQ(reloaded.autoTagRules[0].pattern, L"only");
    EXPECT_EQ(reloaded.autoTagRules[0].target, L"solo");
    EXPECT_TRUE(reloaded.autoGroupRules.empty());
    EXPECT_EQ(reloaded.allUrls, replaced.allUrls);
}

// Each broken input has a name for the trace, the raw bytes to write, and the exact result the
// import must give.
struct BadFile {
    const char* name;
    std::string bytes;
    BackupImportResult result;
};

// Returns a run of opening brackets with no closers, used to nest very deeply.
std::string Deep(char open, size_t levels) { return std::string(levels, open); }

TEST_F(JsonBackupTest, BrokenFilesAreRefusedAndChangeNothing) {
    FillSampleCatalogue();
    const std::string good = Utf8FromWide(BuildJsonBackup(EditCatalogue()));
    // Each row fixes one exact failure result. The cut cases stop before the tags section, inside
    // a URL string, and before the last brace. "a bare number" turns the first quoted 3 into an
    // unquoted number. The 100,000-level cases must be refused without running out of stack.
    const BadFile cases[] = {
        {"empty", "", BackupImportResult::Empty},
        {"only a byte-order mark", "\xEF\xBB\xBF", BackupImportResult::DecodeFailed},
        {"cut after the first group", good.substr(0, good.find("\"tags\": [\n    {")),
         BackupImportResult::Damaged},
        {"cut inside a string", good.substr(0, good.find("https://b") + 5), BackupImportResult::Damaged},
        {"last brace missing", good.substr(0, good.rfind('}')), BackupImportResult::Damaged},
        {"a bare number", std::string(good).replace(good.find("\"3\""), 3, "3"), BackupImportResult::Damaged},
        {"trailing text", good + "x", BackupImportResult::Damaged},
        {"binary", std::string("\x00\x01\xFF\xFE\x80{\x00", 7), BackupImportResult::NotAnObject},
        {"UTF-16 with BOM", Utf16Le("{\"groups\": []}", true), BackupImportResult::NotAnObject},
        {"UTF-16 without BOM", Utf16Le("{\"groups\": []}", false), BackupImportResult::Damaged},
        {"two BOMs", "\xEF\xBB\xBF\xEF\xBB\xBF{}", BackupImportResult::NotAnObject},
        {"an array", "[{\"groups\": []}]", BackupImportResult::NotAnObject},
        {"groups is an object", "{\"groups\": {\"name\": \"x\"}}", BackupImportResult::Damaged},
        {"urls is a string", "{\"groups\": [{\"name\": \"x\", \"urls\": \"u\"}]}",
         BackupImportResult::Damaged},
        {"tags is a number", "{\"groups\": [{\"name\": \"x\", \"urls\": [{\"url\": \"u\", \"tags\": 1}]}]}",
         BackupImportResult::Damaged},
        {"tag is a number", "{\"groups\": [{\"name\": \"x\", \"urls\": [{\"url\": \"u\", \"tags\": [1]}]}]}",
         BackupImportResult::Damaged},
        {"100,000 [ at the top", Deep('[', 100000), BackupImportResult::NotAnObject},
        {"100,000 [ as groups", "{\"groups\": " + Deep('[', 100000), BackupImportResult::Damaged},
        {"100,000 { unclosed", "{\"extra\": " + Deep('{', 100000), BackupImportResult::Damaged},
        {"100,000 [ in a URL",
         "{\"groups\": [{\"name\": \"x\", \"urls\": [{\"url\": \"u\", \"meta\": " + Deep('[', 100000) +
             std::string(100000, ']') + "}]}], \"tags\": 5}",
         BackupImportResult::Damaged},
    };
    // One snapshot serves every case in both modes, since a refused import must leave the
    // catalogue exactly as it was.
    const AppState before = EditCatalogue();
    for (BackupMode mode : {BackupMode::Replace, BackupMode::Merge}) {
        for (const BadFile& bad : cases) {
            SCOPED_TRACE(std::string(bad.name) + (mode == BackupMode::Replace ? " (replace)" : " (merge)"));
            // The same file name is overwritten for each case.
            const BackupImportOutcome outcome = Import(File(L"bad.json", bad.bytes), mode);
            EXPECT_EQ(outcome.result, bad.result);
            ExpectSameSavedCatalogue(EditCatalogue(), before);
            EXPECT_FALSE(CanUndo());
        }
    }
    // A path that does not exist is reported as OpenFailed, separately from content errors.
    EXPECT_EQ(Import((folder_ / L"missing.json").wstring(), BackupMode::Replace).result,
              BackupImportResult::OpenFailed);
    const std::wstring huge = (folder_ / L"huge.json").wstring();
    // The sparse file is too large to read, which gives ReadFailed; it is deleted before the final
    // checks.
    ASSERT_TRUE(MakeHugeSparseFile(huge));
    EXPECT_EQ(Import(huge, BackupMode::Replace).result, BackupImportResult::ReadFailed);
    DeleteFileW(huge.c_str());
    ExpectSameSavedCatalogue(EditCatalogue(), before);
    EXPECT_FALSE(CanUndo());
}

// A valid document may carry members of any depth that the backup does not
// know; they are stepped over without using the stack.
TEST_F(JsonBackupTest, UnknownMembersHundredThousandLevelsDeepAreSteppedOver) {
    // This is a valid object nested 100,000 levels deep, closed as deep as it was opened.
    const std::string deep = Deep('{', 100000) + std::string(100000, '}');
    // The deep value appears both as an unknown top-level member and as an unknown member inside a
    // group, before that group's urls.
    const std::wstring path =
        File(L"deep.json", "{\"extra\": " + deep + ", \"groups\": [{\"name\": \"G\", \"meta\": [" + deep +
                               "], \"urls\": [{\"url\": \"https://deep.example/\"}]}]}");
    const BackupImportOutcome outcome = Import(path, BackupMode::Replace);
    ASSERT_EQ(outcome.result, BackupImportResult::Imported);
    EXPECT_EQ(EditCatalogue().groups.size(), 1u);
    EXPECT_TRUE(EditCatalogue().allUrls.count(L"https://deep.example/"));
}

// Each mutant is either read whole (and then imported) or refused with the
// catalogue exactly as it was; none crashes or hangs the reader.
TEST_F(JsonBackupTest, RandomDamageNeverChangesTheCatalogueOfARefusedFile) {
    FillSampleCatalogue();
    const std::string good = Utf8FromWide(BuildJsonBackup(EditCatalogue()));
    const AppState before = EditCatalogue();
    // A fixed seed gives the same mutants on every run, so any failure can be reproduced.
    std::mt19937 random(20261211);
    int refused = 0;
    // Every third of the 600 mutants is mutated twice. Even iterations import with Replace and odd
    // ones with Merge.
    for (int i = 0; i < 600; ++i) {
        std::string bytes = Mutate(good, random);
        if (i % 3 == 0) bytes = Mutate(bytes, random);
        const BackupMode mode = i % 2 ? BackupMode::Merge : BackupMode::Replace;
        const BackupImportOutcome outcome = Import(File(L"mutant.json", bytes), mode);
        // A mutant that still parses is allowed to import. The catalogue and the undo slot are
        // then put back, so the next mutant starts from the same state.
        if (outcome.result == BackupImportResult::Imported) {
            EditCatalogue() = before;
            undoSlot = UndoSnapshot{};
            continue;
        }
        ++refused;
        SCOPED_TRACE("mutant " + std::to_string(i));
        ExpectSameSavedCatalogue(EditCatalogue(), before);
        // ASSERT stops at the first mutant that left a change or an undo step behind, so one
        // failure does not repeat hundreds of times.
        ASSERT_FALSE(CanUndo());
    }
    // Of the 600 mutants, more than 200 must have been refused.
    EXPECT_GT(refused, 200);  // the loop exercised the refusals, not only harmless changes
}

}  // namespace
