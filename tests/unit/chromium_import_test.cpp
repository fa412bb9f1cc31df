// The Chromium bookmark import: the file Chromium itself wrote, filed by
// folder whatever the member order; root folders, dates, duplicates and
// auto-tag rules; the browsers found under LOCALAPPDATA; and refusal of
// broken files without any change, for each kind of damage and for a
// thousand random ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/ChromiumImport.h"
#include "json_test_support.h"
#include "storage_test_support.h"
#include "url_text_support.h"

namespace {

using Urls = std::vector<std::wstring>;

// One group's name and its URLs in order, compared by position with the catalogue's groups.
struct ExpectedGroup {
    std::wstring name;
    Urls urls;
};

class ChromiumImportTest : public StorageTest {
   protected:
    // Writes the bytes under the fixture's folder and returns the full path; the loops below pass
    // the same name for every case.
    std::wstring File(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = (folder_ / name).wstring();
        WriteFileBytes(path, bytes);
        return path;
    }
    // The wide text is encoded as UTF-8 before it is written, so documents can be written as wide
    // literals while the import still reads UTF-8 bytes as it would from a browser's file.
    ChromiumImportOutcome ImportText(const std::wstring& text) {
        return ImportChromiumBookmarksFile(File(L"Bookmarks", Utf8FromWide(text)));
    }
    // The size is asserted first so the loop never indexes past the catalogue's groups. Groups are
    // compared in catalogue order, so both the order of creation and the order of URLs inside each
    // group must match.
    void ExpectGroups(const std::vector<ExpectedGroup>& expected) {
        ASSERT_EQ(EditCatalogue().groups.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(EditCatalogue().groups[i].name, expected[i].name) << i;
            EXPECT_EQ(EditCatalogue().groups[i].urls, expected[i].urls) << i;
        }
    }
};

// Worked out by hand from the fixture: bar and "Other bookmarks" are roots,
// so their loose bookmarks go to "Imported Bookmarks"; every folder lists
// "children" before "name"; "work" under Other is the group "Work"
// (letter case aside); "Tickets again" repeats a URL and is skipped; the
// empty folder and the empty mobile root make no group.
TEST_F(ChromiumImportTest, RealChromiumFileFilesEachBookmarkUnderItsFolder) {
    // The five expected groups hold 2 + 3 + 1 + 1 + 1 = 8 URLs, matching urlsAdded.
    const ChromiumImportOutcome outcome = ImportChromiumBookmarksFile(FixturePath(L"chromium/Bookmarks"));
    ASSERT_EQ(outcome.result, ChromiumImportResult::Imported);
    EXPECT_EQ(outcome.counts.groupsCreated, 5);
    EXPECT_EQ(outcome.counts.urlsAdded, 8);
    ExpectGroups({
        {L"Imported Bookmarks", {L"https://vantrelix.example/", L"https://other.example/"}},
        {L"Work",
         {L"https://tickets.example/board", L"https://wiki.example/page#top", L"https://work2.example/"}},
        {L"Caf\u00e9 \u2615 Docs", {L"https://docs.example/cv?lang=ja&x=1"}},
        {L"Reading", {L"https://news.example/%C3%BC"}},
        {L"Recipes", {L"https://food.example/soup"}},
    });
    // Titles with non-ASCII letters, characters outside the basic plane and JSON escapes for quote
    // and backslash must arrive decoded and unchanged.
    EXPECT_EQ(EditCatalogue().titles[L"https://docs.example/cv?lang=ja&x=1"],
              L"R\u00e9sum\u00e9 \u2014 \u5c65\u6b74\u66f8");
    EXPECT_EQ(EditCatalogue().titles[L"https://news.example/%C3%BC"], L"\u00dcn\u00efcode \u00c4rticle \U0001F600");
    EXPECT_EQ(EditCatalogue().titles[L"https://wiki.example/page#top"], L"Wiki \"quoted\" \\ back");
    EXPECT_EQ(EditCatalogue().titles[L"https://tickets.example/board"], L"Tickets");  // the first of the two
    EXPECT_EQ(EditCatalogue().titles.count(L"https://work2.example/"), 0u);           // an empty name is no title
    // Every imported URL takes its created time from its date_added; the message gives only the
    // URL's length, not its text.
    for (const std::wstring& url : EditCatalogue().allUrls)
        EXPECT_EQ(EditCatalogue().createdAt[url], L"2026-12-11 15:01:04") << url.size();
    // Saving and loading into a fresh catalogue must give the same saved form, so the imported
    // text survives a round trip.
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), EditCatalogue());
}

// The same tree written in both member orders, and in the order "name",
// "children", "name" with the last name winning.
TEST_F(ChromiumImportTest, FolderNamesApplyWhateverTheMemberOrder) {
    // The first document gives children before name and type, and the second gives name first; a
    // folder whose name comes only after its children must still file the URLs read before it. The
    // third has no type members and repeats name ("Old" then "Outer", "" then "Inner"), so
    // children alone make a folder, and the later name wins even over an empty one.
    const wchar_t* const documents[] = {
        LR"({"roots": {"bookmark_bar": {"children": [
              {"children": [{"type": "url", "url": "https://a/", "name": "A"},
                            {"children": [{"url": "https://b/", "type": "url"}], "type": "folder", "name": "Inner"}],
               "type": "folder", "name": "Outer"}],
            "name": "Bookmarks bar", "type": "folder"}}})",
        LR"({"roots": {"bookmark_bar": {"name": "Bookmarks bar", "type": "folder", "children": [
              {"name": "Outer", "type": "folder", "children": [{"name": "A", "type": "url", "url": "https://a/"},
                            {"name": "Inner", "type": "folder", "children": [{"type": "url", "url": "https://b/"}]}]}]}}})",
        LR"({"roots": {"bookmark_bar": {"children": [
              {"name": "Old", "children": [{"type": "url", "url": "https://a/", "name": "A"},
                            {"name": "", "children": [{"url": "https://b/", "type": "url"}], "name": "Inner"}],
               "name": "Outer"}]}}})",
    };
    for (const wchar_t* document : documents) {
        // The first 60 bytes of the document tell which document failed.
        SCOPED_TRACE(Utf8FromWide(document).substr(0, 60));
        // Without the reset, the groups and URLs from the previous document would already be held,
        // and this import would add nothing.
        EditCatalogue() = AppState{};
        ASSERT_EQ(ImportText(document).result, ChromiumImportResult::Imported);
        ExpectGroups({{L"Outer", {L"https://a/"}}, {L"Inner", {L"https://b/"}}});
    }
}

TEST_F(ChromiumImportTest, RootFoldersFileIntoTheFolderAbove) {
    // The catalogue already has "work" in lowercase, and the folder "Work" files into it, so only
    // Imported Bookmarks and Custom root count as created, giving 2. URLs loose in the bar, in the
    // nested folders named other and synced, and in the mobile root all go to Imported Bookmarks.
    // The custom root becomes a group under its own name, the root whose value is 5 is passed over
    // without refusing the file, and the javascript: URL is kept as written.
    CreateGroup(L"work");
    const ChromiumImportOutcome outcome = ImportText(
        LR"json({"roots": {
        "bookmark_bar": {"children": [{"type": "url", "url": "https://bar/"},
                                      {"children": [{"type": "url", "url": "https://w/"}], "name": "Work"},
                                      {"children": [{"type": "url", "url": "https://o/"}], "name": "other"}],
                         "name": "Bookmarks bar"},
        "other": {"children": [{"children": [{"type": "url", "url": "https://s/"}], "name": "synced"}],
                  "name": "Other bookmarks"},
        "custom": {"children": [{"type": "url", "url": "https://c/"}], "name": "Custom root"},
        "bare": 5,
        "synced": {"children": [{"type": "url", "url": "javascript:alert(1)"}], "name": "Mobile bookmarks"}}})json");
    ASSERT_EQ(outcome.result, ChromiumImportResult::Imported);
    EXPECT_EQ(outcome.counts.groupsCreated, 2);
    ExpectGroups(
        {{L"work", {L"https://w/"}},
         {L"Imported Bookmarks", {L"https://bar/", L"https://o/", L"https://s/", L"javascript:alert(1)"}},
         {L"Custom root", {L"https://c/"}}});
}

// date_added counts microseconds from the Chromium epoch: 11644473600000000 is 11644473600
// seconds, the gap to the Unix epoch, and "1" truncates to the epoch's first second. Leading
// spaces and a plus sign are accepted and trailing letters ignored, while 0, negatives, letters
// and empty text give empty text. For the overflow case, 922337203685477581 × 10 =
// 9223372036854775810, past the 64-bit maximum 9223372036854775807, so the parse gives up instead
// of wrapping.
TEST_F(ChromiumImportTest, DateAddedBecomesTheCreatedTime) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"13300000000000000", L"2022-06-18 04:26:40"},
        {L"  +13300000000000000xyz", L"2022-06-18 04:26:40"},
        {L"11644473600000000", L"1970-01-01 00:00:00"},
        {L"1", L"1601-01-01 00:00:00"},
        {L"0", L""},
        {L"-5", L""},
        {L"abc", L""},
        {L"", L""},
        {L"922337203685477581", L""},    // ten times this overflows
        {L"99999999999999999999", L""},  // beyond 64 bits
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(ChromiumDateText(date), text) << Utf8FromWide(date);

    // A bookmark without a usable date is stamped with the time of the import.
    ASSERT_EQ(
        ImportText(
            LR"({"roots": {"x": {"children": [{"type": "url", "url": "https://u/", "date_added": "0"}]}}})")
            .result,
        ChromiumImportResult::Imported);
    // 19 characters is the length of the date-and-time layout the cases above print; the
    // comparison only checks that the stamp sorts at or after the given year prefix.
    const std::wstring stamp = EditCatalogue().createdAt[L"https://u/"];
    EXPECT_EQ(stamp.size(), 19u);
    EXPECT_GE(stamp, L"2026-");
}

TEST_F(ChromiumImportTest, HeldUrlsStayAsTheyAreAndASecondImportAddsNothing) {
    // The URL already held under Mine keeps its title, created time and group, and the import adds
    // 7 URLs, one fewer than the 8 of an import into an empty catalogue.
    const int mine = CreateGroup(L"Mine");
    AddUrlToGroup(mine, L"https://vantrelix.example/");
    EditCatalogue().titles[L"https://vantrelix.example/"] = L"my title";
    EditCatalogue().createdAt[L"https://vantrelix.example/"] = L"2000-01-01 00:00:00";
    ASSERT_EQ(ImportChromiumBookmarksFile(FixturePath(L"chromium/Bookmarks")).counts.urlsAdded, 7);
    EXPECT_EQ(EditCatalogue().titles[L"https://vantrelix.example/"], L"my title");
    EXPECT_EQ(EditCatalogue().createdAt[L"https://vantrelix.example/"], L"2000-01-01 00:00:00");
    EXPECT_EQ(EditCatalogue().groups[0].urls, Urls{L"https://vantrelix.example/"});

    // The state after the first import is kept, so the second import of the same file can be shown
    // to create no group, add no URL and leave the saved form unchanged.
    const AppState once = EditCatalogue();
    const ChromiumImportOutcome again = ImportChromiumBookmarksFile(FixturePath(L"chromium/Bookmarks"));
    EXPECT_EQ(again.counts.groupsCreated, 0);
    EXPECT_EQ(again.counts.urlsAdded, 0);
    ExpectSameSavedCatalogue(EditCatalogue(), once);
}

TEST_F(ChromiumImportTest, AutoTagRulesReachEveryUrlOfTheCatalogue) {
    // The rule runs over every URL of the catalogue, not only the imported ones. The upper-case
    // pattern SOUP matches the lower-case text in both the old and the imported URL, and the tag
    // Food is recorded once in tagNames though two URLs carry it.
    const int mine = CreateGroup(L"Mine");
    AddUrlToGroup(mine, L"https://old.example/soup");
    EditCatalogue().autoTagRules = {{L"SOUP", L"Food"}};
    ASSERT_EQ(ImportChromiumBookmarksFile(FixturePath(L"chromium/Bookmarks")).result,
              ChromiumImportResult::Imported);
    EXPECT_EQ(EditCatalogue().urlTags[L"https://old.example/soup"], Urls{L"Food"});
    EXPECT_EQ(EditCatalogue().urlTags[L"https://food.example/soup"], Urls{L"Food"});
    EXPECT_EQ(EditCatalogue().tagNames, Urls{L"Food"});
}

// Members the import does not read, objects and arrays of any depth among
// them, are stepped over and the members after them still count.
TEST_F(ChromiumImportTest, UnknownMembersAreSteppedOverWhole) {
    // 100,000 nested brackets form the value of an unread member and must be passed over without
    // the import failing. The fake name, children and URL inside meta_info must not be read as
    // bookmarks, and the version member after roots must still parse.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::wstring text = WideFromUtf8(
        R"({"checksum": "x", "roots": {"bookmark_bar": {"children": [{"meta_info": {"name": "fake", "children": [{"type": "url", "url": "https://fake/"}]}, "deep": )" +
        deep + R"(, "type": "url", "url": "https://real/", "name": "Real"}], "name": "F"}}, "version": 1})");
    ASSERT_EQ(ImportText(text).result, ChromiumImportResult::Imported);
    ExpectGroups({{L"F", {L"https://real/"}}});
    EXPECT_EQ(EditCatalogue().titles[L"https://real/"], L"Real");
}

// Folders nested 100,000 deep are walked with a list, not with the stack:
// the bookmark at the bottom lands in the innermost folder.
TEST_F(ChromiumImportTest, HundredThousandNestedFoldersAreWalked) {
    // Each folder's name follows its children. The closing loop runs from 99999 down to 0, so the
    // first closing, which ends the innermost folder, names it F99999. Only that folder holds a
    // URL; the empty folders above it make no group, so exactly one group is expected.
    std::wstring text = L"{\"roots\": {\"bookmark_bar\": ";
    const int levels = 100000;
    for (int i = 0; i < levels; ++i) text += L"{\"children\": [";
    text += L"{\"type\": \"url\", \"url\": \"https://bottom/\"}";
    for (int i = levels - 1; i >= 0; --i) text += L"], \"name\": \"F" + std::to_wstring(i) + L"\"}";
    text += L"}}";
    ASSERT_EQ(ImportText(text).result, ChromiumImportResult::Imported);
    ExpectGroups({{L"F99999", {L"https://bottom/"}}});
}

// A label for the trace, the raw bytes to write, and the result the import must report.
struct BadFile {
    const char* name;
    std::string bytes;
    ChromiumImportResult result;
};

TEST_F(ChromiumImportTest, BrokenFilesAreRefusedAndChangeNothing) {
    const std::string good = ReadFileBytes(FixturePath(L"chromium/Bookmarks"));
    ASSERT_FALSE(good.empty());
    // The 15 replaced characters are the first "children": [ { , so the children value becomes the
    // number 5 and the array moves to an unread member x. Likewise the 17 characters "name":
    // "Tickets" become a name whose value is the number 7.
    std::string wrongChildren = good;
    wrongChildren.replace(wrongChildren.find("\"children\": [ {"), 15, "\"children\": 5, \"x\": [ {");
    std::string bareName = good;
    bareName.replace(bareName.find("\"name\": \"Tickets\""), 17, "\"name\": 7");
    // Empty bytes give Empty, a lone byte-order mark gives DecodeFailed, and cut text gives
    // Damaged. Binary bytes, UTF-16 with a mark, and an array after a mark give NotAnObject, while
    // UTF-16 without a mark gives Damaged. 100,000 unclosed braces or folders give Damaged, and
    // 100,000 opening brackets at the top give NotAnObject.
    const BadFile cases[] = {
        {"empty", "", ChromiumImportResult::Empty},
        {"only a byte-order mark", "\xEF\xBB\xBF", ChromiumImportResult::DecodeFailed},
        {"cut in the middle", good.substr(0, good.size() / 2), ChromiumImportResult::Damaged},
        {"cut before the last brace", good.substr(0, good.rfind('}')), ChromiumImportResult::Damaged},
        {"a name that is a number", bareName, ChromiumImportResult::Damaged},
        {"children that are a number", wrongChildren, ChromiumImportResult::Damaged},
        {"a child that is a string", "{\"roots\": {\"x\": {\"children\": [\"y\"]}}}",
         ChromiumImportResult::Damaged},
        {"binary", std::string("\x00\x01\xFF\xFE\x80{\x00", 7), ChromiumImportResult::NotAnObject},
        {"UTF-16 with BOM", Utf16Le("{\"roots\": {}}", true), ChromiumImportResult::NotAnObject},
        {"UTF-16 without BOM", Utf16Le("{\"roots\": {}}", false), ChromiumImportResult::Damaged},
        {"BOM then an array", "\xEF\xBB\xBF[]", ChromiumImportResult::NotAnObject},
        {"100,000 [ at the top", std::string(100000, '['), ChromiumImportResult::NotAnObject},
        {"100,000 { unclosed", "{\"roots\": {\"x\": " + std::string(100000, '{'),
         ChromiumImportResult::Damaged},
        {"100,000 folders unclosed",
         [] {
             // Opens 100,000 folders around one URL and never closes them, so the text ends deep
             // inside the tree.
             std::string s = "{\"roots\": {\"x\": ";
             for (int i = 0; i < 100000; ++i) s += "{\"children\": [";
             return s + "{\"type\": \"url\", \"url\": \"https://u/\"}";
         }(),
         ChromiumImportResult::Damaged},
    };
    // The snapshot taken after filling the catalogue is the state that every refused file must
    // leave unchanged, so a refusal cannot leave part of a tree behind.
    FillSampleCatalogue();
    const AppState before = EditCatalogue();
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        EXPECT_EQ(ImportChromiumBookmarksFile(File(L"Bookmarks", bad.bytes)).result, bad.result);
        ExpectSameSavedCatalogue(EditCatalogue(), before);
    }
    // A path to a file that does not exist gives OpenFailed.
    EXPECT_EQ(ImportChromiumBookmarksFile((folder_ / L"missing").wstring()).result,
              ChromiumImportResult::OpenFailed);
    // The sparse file from MakeHugeSparseFile must give ReadFailed; it is deleted afterwards so it
    // does not stay in the folder.
    const std::wstring huge = (folder_ / L"huge").wstring();
    ASSERT_TRUE(MakeHugeSparseFile(huge));
    EXPECT_EQ(ImportChromiumBookmarksFile(huge).result, ChromiumImportResult::ReadFailed);
    DeleteFileW(huge.c_str());
    ExpectSameSavedCatalogue(EditCatalogue(), before);
}

TEST_F(ChromiumImportTest, RandomDamageNeverChangesTheCatalogueOfARefusedFile) {
    const std::string good = ReadFileBytes(FixturePath(L"chromium/Bookmarks"));
    ASSERT_FALSE(good.empty());
    FillSampleCatalogue();
    const AppState before = EditCatalogue();
    // The fixed seed makes the sequence of mutants repeatable, so the mutant number in a trace can
    // be reproduced.
    std::mt19937 random(20261211);
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        std::string bytes = Mutate(good, random);
        // Every third mutant (i = 0, 3, 6, ...) is damaged twice.
        if (i % 3 == 0) bytes = Mutate(bytes, random);
        const ChromiumImportOutcome outcome = ImportChromiumBookmarksFile(File(L"Bookmarks", bytes));
        if (outcome.result == ChromiumImportResult::Imported) {
            // An accepted mutant may change the catalogue; restoring the snapshot keeps every
            // later mutant compared with the same starting state.
            EditCatalogue() = before;
            continue;
        }
        ++refused;
        SCOPED_TRACE("mutant " + std::to_string(i));
        ExpectSameSavedCatalogue(EditCatalogue(), before);
    }
    EXPECT_GT(refused, 200);  // the loop exercised the refusals, not only harmless changes
}

TEST_F(ChromiumImportTest, BrowsersAreFoundInTableOrder) {
    // This folder plays the part of LOCALAPPDATA, under which each browser's relative path is
    // created.
    const std::wstring local = folder_.wstring();
    const wchar_t* const present[] = {
        L"\\Vivaldi\\User Data\\Default\\Bookmarks",
        L"\\Google\\Chrome\\User Data\\Default\\Bookmarks",
        L"\\Opera Software\\Opera GX Stable\\Bookmarks",
    };
    for (const wchar_t* relative : present) {
        std::filesystem::create_directories(std::filesystem::path(local + relative).parent_path());
        WriteFileBytes(local + relative, "{}");
    }
    // A folder where Edge's file would be is not a bookmark file.
    std::filesystem::create_directories(local + L"\\Microsoft\\Edge\\User Data\\Default\\Bookmarks");
    // The result follows the browser table of FindBrowserBookmarkFiles, not the order the files
    // were made: the second path created is found first. Three are found, since the directory is
    // not counted.
    const std::vector<BrowserBookmarks> found = FindBrowserBookmarkFiles(local);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].browser, L"Google Chrome");
    EXPECT_EQ(found[0].path, local + present[1]);
    EXPECT_EQ(found[1].browser, L"Vivaldi");
    EXPECT_EQ(found[2].browser, L"Opera GX");
    // A folder holding none of the paths gives an empty list.
    EXPECT_TRUE(FindBrowserBookmarkFiles(local + L"\\nothing").empty());
}

}  // namespace
