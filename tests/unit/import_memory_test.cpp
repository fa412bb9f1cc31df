// Files that fit on disk but not in memory: the reader and each importer
// refuse them with the read-failure result, and the catalogue (in memory and
// in the database) stays as it was. The memory runs out through a limit on
// the size of one allocation, set only while the import runs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "allocation_limit.h"
#include "formats/BackupCommands.h"
#include "formats/ChromiumImport.h"
#include "formats/FirefoxImport.h"
#include "formats/Utf8TextFile.h"
#include "model/Undo.h"
#include "storage/Database.h"
#include "storage_test_support.h"
#include "test_files.h"

namespace {

// Each importer meets a title this long, so that the first copy it makes of
// the title needs more than the limit while the text itself was read before.
constexpr size_t kTitleLength = 32 * 1024;
constexpr size_t kLimitBytes = kTitleLength;  // a wchar_t title needs twice as many

struct Importer {
    const char* name;
    std::string file;  // UTF-8, with the long title in it
    // Imports the file; the limit is set only after it has been read.
    // True when the importer gave its read-failure result.
    std::function<bool(const std::wstring& path, bool limited, int& added)> import;
};

class ImportMemoryTest : public StorageTest {
   protected:
    void SetUp() override {
        StorageTest::SetUp();
        undoSlot = UndoSnapshot{};
        redoSlot = UndoSnapshot{};
    }
    std::wstring File(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = (folder_ / name).wstring();
        WriteFileBytes(path, bytes);
        return path;
    }
};

std::vector<Importer> Importers() {
    const std::string title(kTitleLength, 't');
    return {
        {"JSON backup (Replace)",
         R"({"groups": [{"name": "Big", "urls": [{"url": "https://big.example/page", "title": ")" + title +
             R"("}]}]})",
         [](const std::wstring& path, bool limited, int& added) {
             std::optional<AllocationLimit> limit;
             const BackupImportOutcome outcome = ImportJsonBackupFile(path, [&] {
                 if (limited) limit.emplace(kLimitBytes);  // the file has been read by now
                 return std::optional<BackupMode>(BackupMode::Replace);
             });
             limit.reset();
             added = outcome.counts.urlsAdded;
             return outcome.result == BackupImportResult::ReadFailed;
         }},
        {"Chromium bookmarks",
         R"({"roots": {"bookmark_bar": {"name": "Bookmarks bar", "type": "folder", "children": [)"
         R"({"type": "url", "url": "https://big.example/page", "name": ")" +
             title + R"("}]}}})",
         [](const std::wstring& path, bool limited, int& added) {
             const TextFileContents file = ReadUtf8TextFile(path);
             std::optional<AllocationLimit> limit;
             if (limited) limit.emplace(kLimitBytes);
             const ChromiumImportOutcome outcome = ImportChromiumBookmarksText(file.text);
             limit.reset();
             added = outcome.counts.urlsAdded;
             return outcome.result == ChromiumImportResult::ReadFailed;
         }},
        {"Firefox bookmarks",
         "<DL><p>\n<DT><H3>Big</H3>\n<DL><p>\n<DT><A HREF=\"https://big.example/page\">" + title +
             "</A>\n</DL><p>\n</DL><p>\n",
         [](const std::wstring& path, bool limited, int& added) {
             const TextFileContents file = ReadUtf8TextFile(path);
             std::optional<AllocationLimit> limit;
             if (limited) limit.emplace(kLimitBytes);
             const FirefoxImportResult result = ImportFirefoxBookmarksText(file.text);
             limit.reset();
             added = result.counts.urlsAdded;
             return result.read == TextFileRead::ReadFailed;
         }},
    };
}

}  // namespace

// The byte buffer needs as many bytes as the file, the decoded text twice as
// many: a limit just above the file's size lets the first through and stops
// the second.
TEST_F(ImportMemoryTest, ReadingWhatDoesNotFitInMemoryIsAReadFailure) {
    const std::string bytes(64 * 1024, 'a');
    const std::wstring path = File(L"big.txt", bytes);
    struct Case {
        const char* name;
        size_t limit;
        TextFileRead result;
    };
    const Case cases[] = {
        {"the bytes do not fit", bytes.size(), TextFileRead::ReadFailed},
        {"the bytes fit, the decoded text does not", bytes.size() + 1, TextFileRead::ReadFailed},
        {"both fit", 4 * bytes.size(), TextFileRead::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<AllocationLimit> limit(std::in_place, c.limit);
        TextFileContents read = ReadUtf8TextFile(path);
        const size_t refused = limit->refused();
        limit.reset();
        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(refused, c.result == TextFileRead::Ok ? 0u : 1u);
        EXPECT_EQ(read.text.size(), c.result == TextFileRead::Ok ? bytes.size() : 0u);
    }
}

TEST_F(ImportMemoryTest, BookmarksThatDoNotFitAreAReadFailureAndChangeNothing) {
    for (const Importer& importer : Importers()) {
        SCOPED_TRACE(importer.name);
        EditCatalogue() = AppState{};
        undoSlot = UndoSnapshot{};
        FillSampleCatalogue();
        SaveCatalogue();
        const AppState before = EditCatalogue();
        const std::string stored = RawDb(dbPath_).Dump();
        const std::wstring path = File(L"import", importer.file);

        int added = -1;
        EXPECT_TRUE(importer.import(path, true, added));
        EXPECT_EQ(added, 0);
        ExpectSameSavedCatalogue(EditCatalogue(), before);
        EXPECT_EQ(RawDb(dbPath_).Dump(), stored);
        EXPECT_FALSE(CanUndo());

        // The same file with memory to spare: what was refused was the memory, not the file.
        EXPECT_FALSE(importer.import(path, false, added));
        EXPECT_EQ(added, 1);
        EXPECT_EQ(EditCatalogue().titles[L"https://big.example/page"].size(), kTitleLength);
    }
}
