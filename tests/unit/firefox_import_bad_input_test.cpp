// The Firefox importer on files that are broken or hostile: each is either
// refused with the catalogue untouched, or scanned to the end, quickly and
// without a crash, leaving a consistent catalogue.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/FirefoxImport.h"
#include "interchange_test_support.h"
#include "model/AppState.h"
#include "settings/Settings.h"
#include "url_text_support.h"

namespace {

// Each test starts from an empty catalogue and its own scratch folder, and the settings' database
// path points into that folder until TearDown puts the saved path back. Any database the import
// code opens during a test therefore lies in the scratch folder.
class FirefoxBadInput : public testing::Test {
   protected:
    void SetUp() override {
        EditCatalogue() = AppState{};
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing one folder.
        folder_ = std::filesystem::path(InterchangeTempPath(L"ffbad_" + std::to_wstring(GetCurrentProcessId())));
        // Leftovers from an earlier run that never reached TearDown are cleared, so each test
        // begins with an empty folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Saved here so that TearDown can restore it even when a test fails part way.
        savedDatabase_ = g_settings.customDatabasePath;
        g_settings.customDatabasePath = (folder_ / L"catalogue.db").wstring();
        file_ = (folder_ / L"bookmarks.html").wstring();
    }
    // The catalogue is emptied again so that no state carries over into the next test.
    void TearDown() override {
        EditCatalogue() = AppState{};
        g_settings.customDatabasePath = savedDatabase_;
        std::error_code ignored;
        // The error_code overload reports a failed removal, such as a file that is still open,
        // without throwing out of TearDown.
        std::filesystem::remove_all(folder_, ignored);
    }

    // A catalogue that already holds one of the fixture's addresses.
    static void FillStartingCatalogue() {
        EditCatalogue() = AppState{};
        const int inbox = DefaultGroupId();
        AddUrlToGroup(inbox, L"https://example.com");
        AddUrlToGroup(FindOrCreateGroup(L"Work"), L"https://mine.example");
        EditCatalogue().titles[L"https://example.com"] = L"Kept";
        EditCatalogue().createdAt[L"https://example.com"] = L"2020-01-01 00:00:00";
        EditCatalogue().createdAt[L"https://mine.example"] = L"2020-01-01 00:00:01";
    }

    // The bytes go to disk unchanged and the full file import runs on them, so reading and
    // decoding are tested as well as the scan.
    FirefoxImportResult ImportBytes(const std::string& bytes) {
        WriteFileBytes(file_, bytes);
        return ImportFirefoxBookmarksFile(file_);
    }

    std::filesystem::path folder_;
    std::wstring savedDatabase_;
    std::wstring file_;
};

// Reserving once avoids repeated reallocation for the 100000-copy texts; for example,
// Repeat("</DL>", 3) gives "</DL></DL></DL>".
std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Encodes ASCII text as UTF-16 with a leading byte-order mark by pairing each byte with a zero
// byte. The zero comes first for big endian and second for little endian, so "A" big-endian gives
// FE FF 00 41.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// One folder holding one link; read as UTF-8 it yields exactly one new URL.
const std::string kSmallFile =
    "<DL><p><DT><H3>Folder</H3><DL><p>"
    "<DT><A HREF=\"https://small.example/\" ADD_DATE=\"1700000000\">Small</A>"
    "</DL><p></DL><p>";

}  // namespace

TEST_F(FirefoxBadInput, AFileThatCannotBeReadIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        TextFileRead result;
    };
    // An empty file and a file holding only the UTF-8 byte-order mark are refused with different
    // codes.
    const Case cases[] = {
        {"empty", "", TextFileRead::Empty},
        {"byte-order mark only", "\xEF\xBB\xBF", TextFileRead::DecodeFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot is rebuilt inside the loop so that each case is compared against the same
        // starting catalogue.
        FillStartingCatalogue();
        const std::wstring before = CatalogueText();
        EXPECT_EQ(ImportBytes(c.bytes).read, c.result);
        EXPECT_EQ(CatalogueText(), before);
    }
    FillStartingCatalogue();
    const std::wstring before = CatalogueText();
    // A path that was never created must be reported as an open failure, not as an empty or
    // undecodable file.
    EXPECT_EQ(ImportFirefoxBookmarksFile((folder_ / L"missing.html").wstring()).read, TextFileRead::OpenFailed);
    EXPECT_EQ(CatalogueText(), before);
}

// The size alone refuses the file: a sparse file over 2 GiB costs no disk.
TEST_F(FirefoxBadInput, AFileOverTwoGibibytesIsRefusedAsUnreadable) {
    // ASSERT because without the oversized file the refusal check below would prove nothing.
    ASSERT_TRUE(MakeHugeSparseFile(file_));
    FillStartingCatalogue();
    const std::wstring before = CatalogueText();
    // The size check refuses the file before any content is read, so the catalogue snapshot must
    // stay as it was.
    EXPECT_EQ(ImportFirefoxBookmarksFile(file_).read, TextFileRead::ReadFailed);
    EXPECT_EQ(CatalogueText(), before);
}

TEST_F(FirefoxBadInput, BrokenFilesAreScannedToTheEndAndImportOnlyWhatTheyHold) {
    // ASSERT because the truncation cases cut the fixture at text found in it.
    const std::string fixture = ReadFileBytes(FixturePath("firefox/bookmarks-firefox-esr-153.html"));
    ASSERT_FALSE(fixture.empty());
    struct Case {
        const char* name;
        std::string bytes;
        int urlsAdded;  // -1: any number
    };
    // Every case here must read as Ok, even the UTF-16 and binary ones, which are accepted but
    // yield no link. The truncation offsets land before a title's tag (-30), inside that title
    // (+7), inside the "Deep" heading (+3) and inside a data icon value (+40). Where a cut falls
    // decides how many links survive, which is why those cases expect -1.
    const std::vector<Case> cases = {
        {"utf-8 byte-order mark before the file", "\xEF\xBB\xBF" + kSmallFile, 1},
        {"utf-16 little endian", Utf16(kSmallFile, false), 0},
        {"utf-16 big endian", Utf16(kSmallFile, true), 0},
        {"binary", std::string("\x00\x01\xFF\xFE<\x80\x81\xC3(\xF0\x28\x8C\xBC", 13) + Repeat("\xFF\x00", 500), 0},
        {"invalid utf-8 inside a title", "<A HREF=\"https://bad.example\">a\xFF\xFE" "b</A>", 1},
        {"nul characters", std::string("<A HREF=\"https://nul.example\">a") + '\0' + "b</A>", 1},
        {"truncated inside a tag", fixture.substr(0, fixture.find("Project Board") - 30), -1},
        {"truncated inside a title", fixture.substr(0, fixture.find("Project Board") + 7), -1},
        {"truncated inside a heading", fixture.substr(0, fixture.find(">Deep<") + 3), -1},
        {"truncated inside a data icon", fixture.substr(0, fixture.find("ICON=\"data:") + 40), -1},
        {"heading and link closers only", Repeat("</H3></A></DL>", 1000), 0},
        {"a link whose > comes after its </A>", "<A HREF=\"https://late.example\"</A>>", 0},
        {"ADD_DATE of the wrong type", "<A HREF=\"https://date.example\" ADD_DATE=\"{}\">D</A>", 1},
        {"ADD_DATE beyond the calendar", "<A HREF=\"https://far.example\" ADD_DATE=\"900000000000\">F</A>", 1},
        {"HREF that is a number", "<A HREF=12345>N</A>", 0},
        {"attribute names without values", "<A HREF ADD_DATE>x</A><A HREF=>y</A><A HREF=\">z</A>", 0},
        {"heading that is all markup", "<H3><b></b></H3><DL><A HREF=\"https://m.example\">M</A>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillStartingCatalogue();
        const size_t urlsBefore = EditCatalogue().allUrls.size();
        const FirefoxImportResult result = ImportBytes(c.bytes);
        EXPECT_EQ(result.read, TextFileRead::Ok);
        // An exact count is checked only where the case gives one; -1 means only the consistency
        // checks below apply.
        if (c.urlsAdded >= 0) {
            EXPECT_EQ(result.counts.urlsAdded, c.urlsAdded);
        }
        // The catalogue must grow by exactly the count the importer reports, so a reported count
        // can never disagree with what was filed.
        EXPECT_EQ(EditCatalogue().allUrls.size(), urlsBefore + static_cast<size_t>(result.counts.urlsAdded));
        ExpectCatalogueConsistent();
    }
}

TEST_F(FirefoxBadInput, HundredThousandLevelsOfFoldersNeitherExhaustTheStackNorLoseTheOuterFolder) {
    const size_t depth = 100000;
    // 100000 nested folders, all named F, then the innermost list holding Deep. depth+1 closers
    // follow, one for each heading's list plus one for the last <DL>, and then a link after all of
    // them. Handling each level with a recursive call would need 100000 stack frames and crash
    // here.
    const std::string text = Repeat("<DL><p><DT><H3>F</H3>", depth) + "<DL><A HREF=\"https://deep.example\">Deep</A>" +
                             Repeat("</DL>", depth + 1) + "<A HREF=\"https://out.example\">Out</A>";
    const FirefoxImportResult result = ImportBytes(text);
    EXPECT_EQ(result.read, TextFileRead::Ok);
    EXPECT_EQ(result.counts.urlsAdded, 2);
    // All levels named F share one group, and only the innermost holds a link. That gives two
    // groups: F, and the default group for the link that follows all the closers.
    ASSERT_EQ(EditCatalogue().groups.size(), 2u);
    EXPECT_EQ(EditCatalogue().groups[0].name, L"F");
    EXPECT_EQ(EditCatalogue().groups[0].urls, std::vector<std::wstring>{L"https://deep.example"});
    EXPECT_EQ(EditCatalogue().groups[1].name, L"Imported Bookmarks");
}

// Each of these makes the scan ask for a closer that never comes, or comes
// only at the very end, over and over; the kept next positions make it one
// pass whatever the count.
TEST_F(FirefoxBadInput, HundredThousandUnclosedHeadingsOrLinksAreOnePass) {
    const size_t count = 100000;
    struct Case {
        std::string piece;
        std::wstring imported;  // the first link swallows everything up to the only </A>
    };
    // The first piece never closes its heading; the second closes its link before the tag's ">".
    // The third opens links whose text runs to the single final </A>, so the first u.example link
    // is filed and the end link is absorbed.
    const Case cases[] = {
        {"<H3>x", L"https://end.example"},
        {"<A HREF=\"https://v.example\"</A>", L"https://end.example"},
        {"<A HREF=\"https://u.example\">u", L"https://u.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        // An empty catalogue, not the starting one, so urlsAdded counts only the one link each
        // case yields.
        EditCatalogue() = AppState{};
        const FirefoxImportResult result =
            ImportBytes(Repeat(c.piece, count) + "<A HREF=\"https://end.example\">E</A>");
        EXPECT_EQ(result.read, TextFileRead::Ok);
        EXPECT_EQ(result.counts.urlsAdded, 1);
        // Checks which address was filed, not only how many.
        EXPECT_EQ(EditCatalogue().allUrls.count(c.imported), 1u);
        ExpectCatalogueConsistent();
    }
}

// A bounded loop of random changes (fixed seed) to the fixtures: every file
// is refused with the catalogue as it was, or imported consistently.
TEST_F(FirefoxBadInput, RandomMutationsOfTheFixturesNeverCrashAndARefusedFileChangesNothing) {
    // One seed is a real export file and the other is the small file behind a byte-order mark, so
    // mutations start from both UTF-8 forms.
    const std::vector<std::string> fixtures = {
        ReadFileBytes(FixturePath("firefox/bookmarks-firefox-esr-153.html")), "\xEF\xBB\xBF" + kSmallFile};
    ASSERT_FALSE(fixtures[0].empty());
    // The fragments are tag openers and closers, quotes, an entity, a byte-order mark, a NUL, an
    // HREF that is never closed and an oversized ADD_DATE, inserted to reach the scanner's edge
    // cases.
    const std::vector<std::string> fragments = {"<DL>", "</DL>", "<H3>", "</H3>", "<A ", "</A>", "\"",
                                                "'",    ">",     "<",    "&amp;", "\xEF\xBB\xBF", std::string(1, '\0'),
                                                "HREF=\"https://", "ADD_DATE=\"99999999999999999999\""};
    // The fixed seed makes every run apply the same mutations, so a failure repeats and
    // SCOPED_TRACE names its round.
    std::mt19937 random(20261211);
    // Returns a value in [0, n); n == 0 gives 0 rather than taking a modulo by zero.
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(random() % n); };
    int refused = 0, imported = 0;
    for (int round = 0; round < 160; ++round) {
        std::string bytes = fixtures[below(fixtures.size())];
        const size_t changes = 1 + below(8);
        // Mutation stops once the text is empty, since no position inside it remains.
        for (size_t i = 0; i < changes && !bytes.empty(); ++i) {
            const size_t at = below(bytes.size());
            // The six kinds are: overwrite a byte, erase up to 200 bytes, duplicate up to 300
            // bytes in place, insert a fragment, truncate, and replace everything. The last gives
            // an empty text one time in four, otherwise a lone byte-order mark, which are the two
            // refusals of the first test.
            switch (below(6)) {
                case 0: bytes[at] = static_cast<char>(random()); break;
                case 1: bytes.erase(at, 1 + below(200)); break;
                case 2: bytes.insert(at, bytes.substr(at, 1 + below(300))); break;
                case 3: bytes.insert(at, fragments[below(fragments.size())]); break;
                case 4: bytes.resize(at); break;
                case 5: bytes = below(4) == 0 ? std::string() : std::string("\xEF\xBB\xBF"); break;
            }
        }
        SCOPED_TRACE(round);
        FillStartingCatalogue();
        const std::wstring before = CatalogueText();
        const size_t urlsBefore = EditCatalogue().allUrls.size(), groupsBefore = EditCatalogue().groups.size();
        const FirefoxImportResult result = ImportBytes(bytes);
        // A refused file must leave the catalogue text exactly as it was before the import.
        if (result.read != TextFileRead::Ok) {
            ++refused;
            EXPECT_EQ(CatalogueText(), before);
            continue;
        }
        ++imported;
        // Both counts must match the catalogue's growth, whatever the mutation did.
        EXPECT_EQ(EditCatalogue().allUrls.size(), urlsBefore + static_cast<size_t>(result.counts.urlsAdded));
        EXPECT_EQ(EditCatalogue().groups.size(), groupsBefore + static_cast<size_t>(result.counts.groupsCreated));
        // An import never replaces the title of an address that is already catalogued.
        EXPECT_EQ(EditCatalogue().titles[L"https://example.com"], L"Kept");
        ExpectCatalogueConsistent();
    }
    // Both outcomes were met, or the loop proved less than it claims.
    EXPECT_GT(refused, 0);
    // Paired with the check above: 160 rounds must include at least one refusal and one import.
    EXPECT_GT(imported, 0);
}
