// File > Open Database and File > Save Database As in the real window: the
// file dialogs, the switch with the grid and caption following it, and the
// messages for a file that cannot be opened or a catalogue that could not be
// saved first.
#include <filesystem>
#include <fstream>

#include "CatalogueCommandTest.h"
#include "app/DatabaseCommands.h"
#include "grid/GridState.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "unit/storage_test_support.h"

namespace {

// Control of the file dialog that ChooseFile fills with the path; used as the control id as it
// stands.
constexpr int kFileNameCombo = 0x47C;

// Answer for a file dialog: types the path into the file-name control and presses OK, as a user
// choosing that file would; the path is captured by value because the callback runs later, when
// the command shows the dialog.
std::function<void(HWND)> ChooseFile(const std::wstring& path) {
    return [path](HWND dialog) {
        SetDlgItemTextW(dialog, kFileNameCombo, path.c_str());
        ClickButton(dialog, IDOK);
    };
}

// The main window caption, cut to 511 characters by the buffer; tests only search it for a file
// name.
std::wstring Caption() {
    wchar_t text[512] = L"";
    GetWindowTextW(g_mainWindow, text, 512);
    return text;
}

class DatabaseCommands : public CatalogueCommandTest {
   protected:
    // Another database file with one URL in a group of its own, written
    // directly with SQL as another copy of the program would leave it.
    std::wstring OtherDatabase() {
        const std::wstring path = folder_ + L"\\other.db";
        RawDb db(path);
        // A groups table and a urls table with one row each, so after a switch the grid must show
        // that one URL and nothing from the first file.
        db.Exec("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, "
                "updated TEXT, sort_order INTEGER NOT NULL DEFAULT 0);"
                "CREATE TABLE urls (id INTEGER PRIMARY KEY AUTOINCREMENT, group_id INTEGER NOT NULL, url TEXT "
                "NOT NULL UNIQUE, title TEXT, created TEXT, updated TEXT, sort_order INTEGER NOT NULL DEFAULT 0);"
                "INSERT INTO groups (id, name, sort_order) VALUES (1, 'Elsewhere', 0);"
                "INSERT INTO urls (group_id, url, title) VALUES (1, 'https://other.example/', 'Other');");
        return path;
    }
};

const std::wstring kHere = L"https://here.example/";

}  // namespace

// After OK the window follows the chosen file: DatabasePath, grid rows and caption all change,
// while the first file on disk still holds its URL.
TEST_F(DatabaseCommands, OpenDatabaseShowsTheChosenFilesCatalogueAndNamesItInTheCaption) {
    File(L"Work", {kHere});
    const std::wstring other = OtherDatabase();
    DialogSequence dialogs({{L"Vantrelix Open Database", ChooseFile(other)}});
    Command(IDM_OPEN_DATABASE);
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(DatabasePath(), other);
    EXPECT_EQ(RowOf(kHere), -1);
    EXPECT_GE(RowOf(L"https://other.example/"), 0);
    EXPECT_NE(Caption().find(L"other.db"), std::wstring::npos) << std::string(Caption().begin(), Caption().end());
    EXPECT_EQ(StoredUrlCount(dbPath_, kHere), 1) << "the first file keeps its catalogue";
}

// Both dialogs are cancelled; path, caption and grid are compared with what they were before
// either command.
TEST_F(DatabaseCommands, CancelledDialogsChangeNothing) {
    File(L"Work", {kHere});
    const std::wstring caption = Caption();
    DialogSequence open({{L"Vantrelix Open Database", [](HWND d) { ClickButton(d, IDCANCEL); }}});
    Command(IDM_OPEN_DATABASE);
    DialogSequence saveAs({{L"Vantrelix Save Database As", [](HWND d) { ClickButton(d, IDCANCEL); }}});
    Command(IDM_SAVE_DATABASE_AS);
    EXPECT_EQ(open.answered() + saveAs.answered(), 2u);
    EXPECT_EQ(DatabasePath(), dbPath_);
    EXPECT_EQ(Caption(), caption);
    EXPECT_GE(RowOf(kHere), 0);
}

// OpenDatabaseFile is called directly, without the file dialog: it returns false, reports once
// through a message box answered with OK, and leaves the unreadable file byte for byte as it was.
TEST_F(DatabaseCommands, AFileThatIsNoDatabaseIsReportedAndTheCatalogueStays) {
    File(L"Work", {kHere});
    const std::wstring notes = folder_ + L"\\notes.db";
    std::ofstream(std::filesystem::path(notes), std::ios::binary) << "shopping list\n";
    std::wstring told;
    DialogSequence dialogs({{L"Vantrelix", Press(IDOK, &told)}});
    EXPECT_FALSE(OpenDatabaseFile(g_mainWindow, notes));
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(told, L"Could not open notes.db: the file is not a database.\n\nThe current catalogue stays open.");
    EXPECT_EQ(DatabasePath(), dbPath_);
    EXPECT_GE(RowOf(kHere), 0);
    EXPECT_EQ(FileBytes(notes), "shopping list\n");
}

// Captures made while the file could not be read live in memory only.
TEST_F(DatabaseCommands, AnUnsavedCatalogueIsLetGoOfOnlyWhenTheUserAgrees) {
    // The window is closed so its database file can be overwritten with text, then restarted on
    // that unreadable file.
    CloseWindow();
    std::ofstream(std::filesystem::path(dbPath_), std::ios::binary | std::ios::trunc) << "not a database";
    StartWindow();
    // Precondition for the rest: the window could not read its file, so the URL added next exists
    // only in memory.
    ASSERT_TRUE(CatalogueFileUnread());
    AddUrlToGroup(DefaultGroupId(), kHere);
    const std::wstring other = OtherDatabase();
    // No comes first: declining keeps the path and the in-memory URL, so the Yes round still has
    // the unsaved catalogue to be asked about; Yes then switches files and the URL is gone.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        std::wstring asked;
        DialogSequence dialogs({{L"Vantrelix", Press(answer, &asked)}});
        EXPECT_EQ(OpenDatabaseFile(g_mainWindow, other), answer == IDYES);
        EXPECT_EQ(dialogs.answered(), 1u);
        EXPECT_NE(asked.find(L"Open the other database anyway?"), std::wstring::npos);
        EXPECT_EQ(DatabasePath(), answer == IDYES ? other : dbPath_);
        EXPECT_EQ(g_app.allUrls.count(kHere), answer == IDYES ? 0u : 1u);
    }
    // Neither answer writes over the unreadable file.
    EXPECT_EQ(FileBytes(dbPath_), "not a database");
}

TEST_F(DatabaseCommands, SaveDatabaseAsContinuesInTheCopy) {
    File(L"Work", {kHere});
    // The chosen name has no extension; the copy is written and opened as copy.db.
    const std::wstring copy = folder_ + L"\\copy";
    DialogSequence dialogs({{L"Vantrelix Save Database As", ChooseFile(copy)}});
    Command(IDM_SAVE_DATABASE_AS);
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(DatabasePath(), copy + L".db");
    EXPECT_EQ(StoredUrlCount(copy + L".db", kHere), 1);
    EXPECT_NE(Caption().find(L"copy.db"), std::wstring::npos);

    std::wstring told;
    DialogSequence failed({{L"Vantrelix", Press(IDOK, &told)}});
    // A folder that does not exist: the save fails, a message says so, and the window stays on the
    // copy.
    EXPECT_FALSE(SaveDatabaseAsFile(g_mainWindow, folder_ + L"\\missing\\x.db"));
    EXPECT_EQ(told, L"Failed to save database to the selected location.");
    EXPECT_EQ(DatabasePath(), copy + L".db");
}
