// The File menu's CSV and bookmark HTML exports and the Firefox import on the
// real main window: each command through its real dialogs once, the
// functions that take the path for the rest, the messages the user reads,
// the files written and the database after an import.
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogTestSupport.h"
#include "app/InterchangeCommands.h"
#include "formats/FirefoxImport.h"
#include "grid/SearchBox.h"
#include "grid/VisibleRows.h"
#include "ui/CommandIds.h"
#include "unit/interchange_test_support.h"
#include "unit/storage_test_support.h"

namespace {

// The name box of the platform's file dialogs.
constexpr int kFileNameCombo = 0x47C;
// Id of the checkable list in the CSV column chooser. ReadTagList reads its items and check marks,
// and ClickTag toggles one item by its text.
constexpr int kColumnListId = 301;
// The three UTF-8 byte-order-mark bytes. Every export written here must start with them, and the
// import test also writes them alone as a file that has bytes but no text.
constexpr char kBom[] = "\xEF\xBB\xBF";

// Builds a dialog answer that types a full path into the file dialog's name box and presses OK, so
// the command receives that path as the user's choice. The lambda captures the path by value
// because it runs later, when the dialog appears.
std::function<void(HWND)> ChooseFile(const std::wstring& path) {
    return [path](HWND dialog) {
        SetDlgItemTextW(dialog, kFileNameCombo, path.c_str());
        ClickButton(dialog, IDOK);
    };
}


// Fixture over the catalogue command test. Every path handed out by PathFor is remembered and
// deleted in TearDown, so a file one test writes is never seen by the next.
class InterchangeCommands : public CatalogueCommandTest {
   protected:
    void TearDown() override {
        // Each remembered path is deleted, including ones that were never written. For those,
        // DeleteFileW simply fails and the result is ignored. This runs before the base TearDown.
        for (const std::wstring& path : written_) DeleteFileW(path.c_str());
        CatalogueCommandTest::TearDown();
    }
    // A path in the test's folder, removed after the test.
    std::wstring PathFor(const std::wstring& name) {
        // Asking for the same name twice stores it twice; the second delete then fails harmlessly.
        written_.push_back(folder_ + L"\\" + name);
        return written_.back();
    }

   private:
    std::vector<std::wstring> written_;
};

// Success text of the bookmark HTML export. The single %d placeholder takes the URL count, and
// HtmlMessage fills it in.
const std::wstring kExportedHtmlMessage =
    L"Exported %d URL(s) to bookmarks HTML.\n\nImport this file in any browser via:\n"
    L"Chrome/Edge: Bookmarks > Import bookmarks\nFirefox: Library > Import bookmarks from HTML";

// Replaces the two characters of the first "%d" with the decimal count. For example, 2 gives
// "Exported 2 URL(s) to bookmarks HTML." followed by the import instructions, which is the exact
// text the message box must show.
std::wstring HtmlMessage(int count) {
    std::wstring text = kExportedHtmlMessage;
    text.replace(text.find(L"%d"), 2, std::to_wstring(count));
    return text;
}

// Every dialog this thread shows while it lives, caption and message text,
// each closed with OK: for checking that exactly the expected messages came.
class MessageRecorder {
   public:
    // Registers this object as the one static recorder and starts a 20 ms thread timer with no
    // window. The timer only ticks while this thread pumps messages, which the modal message boxes
    // of the command under test do.
    MessageRecorder() {
        recorder_ = this;
        timer_ = SetTimer(nullptr, 0, 20, OnTimer);
    }
    // The timer is killed before the pointer is cleared, so no later tick can reach a destroyed
    // recorder.
    ~MessageRecorder() {
        KillTimer(nullptr, timer_);
        recorder_ = nullptr;
    }
    // Copying is deleted because the static pointer and the timer id belong to exactly one
    // instance.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    // "caption: text" of each dialog in the order they came.
    const std::vector<std::wstring>& shown() const { return shown_; }

   private:
    // On each tick, walks this thread's top-level windows. Each visible window of the standard
    // dialog class has its caption and message recorded and is then closed with OK, which returns
    // control to the code that showed it. If two dialogs are visible in one tick, both are
    // handled, since the callback returns TRUE to keep enumerating.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (!recorder_) return;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM) -> BOOL {
                // Sixteen characters hold "#32770", the standard dialog class; a longer class name
                // is cut short and cannot match.
                wchar_t className[16] = {};
                GetClassNameW(window, className, 16);
                if (wcscmp(className, L"#32770") == 0 && IsWindowVisible(window)) {
                    recorder_->shown_.push_back(CaptionOf(window) + L": " + ItemText(window, 101));
                    ClickButton(window, IDOK);
                }
                return TRUE;
            },
            0);
    }
    // One pointer is shared by all recorders, so they must not overlap. The second test closes its
    // first recorder in an inner block before the next one is built.
    static inline MessageRecorder* recorder_ = nullptr;
    UINT_PTR timer_ = 0;
    std::vector<std::wstring> shown_;
};

}  // namespace

// Selection order is deliberately the reverse of row order. The file must follow the grid's rows,
// put each URL under its own group heading, escape the & of the group name, and leave out Alpha's
// unselected URL.
TEST_F(InterchangeCommands, ExportSelectedAsksForTheFileAndWritesTheSelectedRowsUnderTheirGroups) {
    File(L"Alpha", {L"https://a.example/1", L"https://a.example/2"});
    File(L"Beta & Co", {L"https://b.example/1"});
    g_grid.selectedUrls = {L"https://b.example/1", L"https://a.example/2"};
    const std::wstring path = PathFor(L"selected.html");
    std::wstring message;
    // Answered in order: the save dialog gets the path, then the success box is closed with OK and
    // its text kept.
    DialogSequence dialogs({{L"Vantrelix Export Bookmarks", ChooseFile(path)},
                            {L"Vantrelix Export", Press(IDOK, &message)}});
    Command(IDM_EXPORT_SELECTED_HTML);
    EXPECT_EQ(dialogs.answered(), 2u);
    EXPECT_EQ(message, HtmlMessage(2));
    const std::string html = ReadFileBytes(path);
    EXPECT_EQ(html.substr(0, 3), kBom);
    // Row order: Alpha's row comes before Beta's.
    const size_t alpha = html.find("<DT><H3>Alpha</H3>"), beta = html.find("<DT><H3>Beta &amp; Co</H3>");
    // Both headings must exist before their positions are compared, otherwise npos would make the
    // ordering checks meaningless.
    ASSERT_NE(alpha, std::string::npos);
    ASSERT_NE(beta, std::string::npos);
    EXPECT_LT(alpha, html.find("HREF=\"https://a.example/2\""));
    EXPECT_LT(alpha, beta);
    EXPECT_LT(beta, html.find("HREF=\"https://b.example/1\""));
    // Alpha's first URL was not selected, so it must not appear anywhere in the file.
    EXPECT_EQ(html.find("https://a.example/1"), std::string::npos);
}

// The menu command and the path-taking function both refuse an empty URL list with the same single
// message. No save dialog appears and no file is created.
TEST_F(InterchangeCommands, ExportSelectedWithNothingSelectedSaysSoAndAsksForNoFile) {
    File(L"Alpha", {L"https://a.example/1"});
    {
        MessageRecorder messages;
        Command(IDM_EXPORT_SELECTED_HTML);
        // Exactly one recorded entry proves no file dialog appeared before the refusal.
        EXPECT_EQ(messages.shown(), std::vector<std::wstring>{L"Vantrelix: No URLs to export."});
    }
    MessageRecorder messages;
    ExportBookmarksHtmlTo(g_mainWindow, PathFor(L"none.html"), {}, L"");
    EXPECT_EQ(messages.shown(), std::vector<std::wstring>{L"Vantrelix: No URLs to export."});
    // The file still does not exist, so the refusal came before anything was created.
    EXPECT_EQ(GetFileAttributesW(PathFor(L"none.html").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The group of the heading menu wins over the selection and the current row. All of Beta is
// written, in its row order, and nothing of Alpha.
TEST_F(InterchangeCommands, ExportGroupFromAHeadingMenuWritesThatWholeGroupWhateverIsSelected) {
    File(L"Alpha", {L"https://a.example/1"});
    const int beta = File(L"Beta", {L"https://b.example/1", L"https://b.example/2"});
    g_grid.selectedUrls = {L"https://a.example/1"};
    g_grid.focusRow = RowOf(L"https://a.example/1");
    // File returns the new group's id; setting it here stands for a right click on Beta's heading.
    g_grid.contextGroupId = beta;
    const std::wstring path = PathFor(L"group.html");
    std::wstring message;
    DialogSequence dialogs({{L"Vantrelix Export Bookmarks", ChooseFile(path)},
                            {L"Vantrelix Export", Press(IDOK, &message)}});
    Command(IDM_EXPORT_GROUP_HTML);
    EXPECT_EQ(dialogs.answered(), 2u);
    EXPECT_EQ(message, HtmlMessage(2));
    const std::string html = ReadFileBytes(path);
    EXPECT_NE(html.find("<DT><H3>Beta</H3>"), std::string::npos);
    EXPECT_LT(html.find("https://b.example/1"), html.find("https://b.example/2"));
    EXPECT_EQ(html.find("Alpha"), std::string::npos);
}

// No heading context is set by this test, nothing is selected and no row is current (-1), so the
// command has no group to export. Any dialog shown during the 100 ms pump would be caught and must
// not appear.
TEST_F(InterchangeCommands, ExportGroupWithoutHeadingMenuOrCurrentRowDoesNothing) {
    File(L"Alpha", {L"https://a.example/1"});
    g_grid.selectedUrls.clear();
    g_grid.focusRow = -1;
    UnexpectedDialogs dialogs;
    Command(IDM_EXPORT_GROUP_HTML);
    PumpFor(100);
    EXPECT_TRUE(dialogs.captions().empty());
}

// The whole Firefox path goes through its real dialogs. The fixture file is chosen in the open
// dialog, the counts are read from the report, and then the stored groups and URLs are checked.
TEST_F(InterchangeCommands, ImportFirefoxFilesTheBrowsersFileShowsItSavesItAndReportsTheCounts) {
    std::wstring message;
    DialogSequence dialogs(
        {{L"Vantrelix Import Firefox Bookmarks (bookmarks.html)",
          ChooseFile(FixturePath("firefox/bookmarks-firefox-esr-153.html"))},
         {L"Vantrelix Import", Press(IDOK, &message)}});
    Command(IDM_IMPORT_FIREFOX);
    EXPECT_EQ(dialogs.answered(), 2u);
    EXPECT_EQ(message, L"Imported 7 group(s) with 16 URL(s) from Firefox bookmarks.");
    // Eight stored groups against seven reported: Uncategorized was already there, and the seven
    // imported groups follow it in file order.
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"Uncategorized", "Mozilla Firefox", "Work", "Projects", "Deep",
                                                        "Imported Bookmarks", "\xC3\x9C" "n\xC3\xAF" "c\xC3\xB6"
                                                        "d\xC3\xA9 Ordner", "Reading & Notes"}));
    // A URL nested several folders deep in the file still becomes a visible grid row.
    EXPECT_GE(RowOf(L"https://deep.example.org/x"), 0);
    // The database row count equals the reported 16, so the import was also saved to disk.
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT COUNT(*) FROM urls;"), "16");
}

// The catalogue's auto-tag rules are applied to every URL after an import, both the one already
// present and the imported ones.
TEST_F(InterchangeCommands, ImportAppliesTheAutoTagRulesToEveryUrlOfTheCatalogue) {
    File(L"Mine", {L"https://mine.example.org/"});
    // One rule, pairing the text example.org with the tag org.
    EditCatalogue().autoTagRules = {{L"example.org", L"org"}};
    std::wstring message;
    DialogAnswer answer(L"Vantrelix Import", Press(IDOK, &message));
    ImportFirefoxBookmarksFrom(g_mainWindow, FixturePath("firefox/bookmarks-firefox-esr-153.html"));
    EXPECT_EQ(message, L"Imported 7 group(s) with 16 URL(s) from Firefox bookmarks.");
    // Each expected entry is a URL followed by a space and its tags.
    const std::vector<std::string> links = StoredLinks();
    for (const char* url : {"https://deep.example.org/x", "https://mine.example.org/", "https://notitle.example.org"})
        EXPECT_NE(std::find(links.begin(), links.end(), std::string(url) + " org"), links.end()) << url;
    // A URL on example.com does not contain example.org, so it gets no tag.
    EXPECT_EQ(std::find(links.begin(), links.end(), "https://example.com org"), links.end());
}

// Each unreadable file produces its own warning. The stored groups and the single URL in memory
// stay exactly as before.
TEST_F(InterchangeCommands, AnUnreadableBookmarksFileIsReportedAndChangesNothing) {
    File(L"Mine", {L"https://mine.example/"});
    struct Case {
        const char* name;
        const char* bytes;  // null: no file at all
        std::wstring message;
    };
    const Case cases[] = {
        {"missing", nullptr, L"Failed to open bookmarks file."},
        {"empty", "", L"Bookmarks file is empty or unreadable."},
        {"byte-order mark only", kBom, L"Failed to decode bookmarks file as UTF-8."},
        {"over 2 GiB", "x", L"Failed to read import file."},
    };
    // Groups are taken once, before any case runs, so every case is compared with the same
    // starting state.
    const std::vector<std::string> groupsBefore = StoredGroups();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = PathFor(L"bad.html");
        // The same path serves every case. It is deleted first so the missing case really has no
        // file and the other cases start from their own bytes.
        DeleteFileW(path.c_str());
        if (c.bytes) WriteFileBytes(path, c.bytes);
        // This case is picked by its message; it starts from a one-byte file that is enlarged
        // below.
        if (c.message == L"Failed to read import file.") {
            // Over 2 GiB: a sparse file, refused by its size alone.
            HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            LARGE_INTEGER size;
            // 3 << 30 bytes is 3 GiB. Moving the pointer there and setting the end of file gives
            // that size without writing the bytes.
            size.QuadPart = 3LL << 30;
            SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
            SetEndOfFile(file);
            CloseHandle(file);
        }
        std::wstring message;
        // The warning box has the bare program caption; its text is kept for the comparison below.
        DialogAnswer answer(L"Vantrelix", Press(IDOK, &message));
        ImportFirefoxBookmarksFrom(g_mainWindow, path);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(StoredGroups(), groupsBefore);
        // Only Mine's URL is still in memory after each refusal.
        EXPECT_EQ(EditCatalogue().allUrls.size(), 1u);
    }
}

// The chooser opens with all eleven columns checked. The test leaves only Title, URL and Group
// checked, then writes every URL of every group with those columns and saves that choice in the
// settings.
TEST_F(InterchangeCommands, ExportCsvAsksForColumnsThenTheFileAndWritesEveryUrlWithThoseColumns) {
    File(L"Alpha", {L"https://a.example/1", L"https://a.example/2"});
    File(L"Beta", {L"https://b.example/1"});
    // A title starting with = is written with a leading apostrophe and quoted, because it also
    // holds a comma, as the first data row below shows.
    EditCatalogue().titles[L"https://a.example/1"] = L"=SUM(1,2)";
    const std::wstring path = PathFor(L"all.csv");
    TagListState shown;
    std::wstring message;
    DialogSequence dialogs({{L"Select CSV Columns",
                             [&](HWND dialog) {
                                 HWND list = GetDlgItem(dialog, kColumnListId);
                                 shown = ReadTagList(list);
                                 for (const wchar_t* column : {L"#", L"URL", L"Tags", L"Created", L"Updated", L"Valid",
                                                               L"Open Count", L"Last Opened", L"Reminder"})
                                     ClickTag(list, column);  // off, but URL: clicked twice below
                                 ClickTag(list, L"URL");
                                 ClickButton(dialog, IDOK);
                             }},
                            {L"Vantrelix Export to CSV", ChooseFile(path)},
                            {L"Vantrelix Export", Press(IDOK, &message)}});
    Command(IDM_EXPORT_CSV);
    EXPECT_EQ(dialogs.answered(), 3u);
    EXPECT_EQ(shown.items, (std::vector<std::wstring>{L"#", L"Title", L"URL", L"Tags", L"Created", L"Updated",
                                                       L"Valid", L"Open Count", L"Last Opened", L"Reminder",
                                                       L"Group"}));
    EXPECT_EQ(shown.checked, shown.items);  // every column chosen at first
    EXPECT_EQ(message, L"Exported 3 URL(s) to CSV.");
    // Rows without a title repeat their URL in the Title column. Every line, the header included,
    // ends in CRLF.
    EXPECT_EQ(ReadFileBytes(path), std::string(kBom) +
                                       "Title,URL,Group\r\n"
                                       "\"'=SUM(1,2)\",https://a.example/1,Alpha\r\n"
                                       "https://a.example/2,https://a.example/2,Alpha\r\n"
                                       "https://b.example/1,https://b.example/1,Beta\r\n");
    // Indexes follow the list order checked above: Title is 1, URL is 2 and Group is 10.
    const std::array<bool, kCsvColumnCount> stored{false, true, true, false, false, false,
                                                   false, false, false, false, true};
    EXPECT_EQ(g_settings.csvColumns, stored);
}

// A URL hidden by the search box is still exported. Its # column holds 0, while a shown URL gets
// its grid row plus one.
TEST_F(InterchangeCommands, AUrlTheSearchHidesIsStillExportedWithRowNumberZero) {
    File(L"Alpha", {L"https://shown.example", L"https://hidden.example", L"https://also-shown.example"});
    // PumpFor lets the search edit's change reach the grid before rows are looked up.
    SetWindowTextW(g_searchEdit, L"shown");
    PumpFor(50);
    ASSERT_EQ(RowOf(L"https://hidden.example"), -1);
    // Only the # and URL columns are on, so each line has two cells.
    g_settings.csvColumns = {true, false, true, false, false, false, false, false, false, false, false};
    const std::wstring path = PathFor(L"filtered.csv");
    std::wstring message;
    DialogAnswer answer(L"Vantrelix Export", Press(IDOK, &message));
    // ExportCsvTo takes the path directly, so neither the chooser nor the save dialog appears.
    ExportCsvTo(g_mainWindow, path, GridCsvCells());
    EXPECT_EQ(message, L"Exported 3 URL(s) to CSV.");
    // Expected numbers come from RowOf, so the test does not depend on where the filter puts rows.
    // A 0-based row 0 is written as 1, and the hidden URL as 0.
    EXPECT_EQ(ReadFileBytes(path), std::string(kBom) + "#,URL\r\n" + std::to_string(RowOf(L"https://shown.example") + 1) +
                                       ",https://shown.example\r\n0,https://hidden.example\r\n" +
                                       std::to_string(RowOf(L"https://also-shown.example") + 1) +
                                       ",https://also-shown.example\r\n");
}

// A Title toggle followed by Cancel leaves the stored columns as they were, and no save dialog
// follows.
TEST_F(InterchangeCommands, CancellingTheColumnChooserChangesNothingAndAsksForNoFile) {
    File(L"Alpha", {L"https://a.example/1"});
    const auto before = g_settings.csvColumns;
    DialogSequence dialogs({{L"Select CSV Columns", [](HWND dialog) {
                                 ClickTag(GetDlgItem(dialog, kColumnListId), L"Title");
                                 ClickButton(dialog, IDCANCEL);
                             }}});
    Command(IDM_EXPORT_CSV);
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(g_settings.csvColumns, before);
    UnexpectedDialogs none;
    // Anything shown during the pump would be collected; the list must stay empty.
    PumpFor(100);
    EXPECT_TRUE(none.captions().empty());
}

// Unchecking every column and pressing OK stores the all-false choice and shows a warning instead
// of asking for a file. The next chooser then lists all eleven columns with none checked.
TEST_F(InterchangeCommands, ChoosingNoColumnIsStoredAndReportedAndTheNextChooserOpensWithNothingSelected) {
    File(L"Alpha", {L"https://a.example/1"});
    std::wstring message;
    DialogSequence dialogs({{L"Select CSV Columns",
                             [](HWND dialog) {
                                 HWND list = GetDlgItem(dialog, kColumnListId);
                                 // Each item is clicked once, which unchecks all of them from the
                                 // all-checked start.
                                 for (const std::wstring& item : ReadTagList(list).items) ClickTag(list, item);
                                 ClickButton(dialog, IDOK);
                             }},
                            {L"Vantrelix", Press(IDOK, &message)}});
    Command(IDM_EXPORT_CSV);
    EXPECT_EQ(dialogs.answered(), 2u);
    EXPECT_EQ(message, L"No columns selected for export.");
    // A value-initialized array is all false, the stored form of no columns.
    EXPECT_EQ(g_settings.csvColumns, (std::array<bool, kCsvColumnCount>{}));
    TagListState shown;
    DialogAnswer answer(L"Select CSV Columns", [&](HWND dialog) {
        shown = ReadTagList(GetDlgItem(dialog, kColumnListId));
        ClickButton(dialog, IDCANCEL);
    });
    // Cancel in the chooser makes ChooseCsvColumns return false.
    EXPECT_FALSE(ChooseCsvColumns(g_mainWindow));
    EXPECT_EQ(shown.items.size(), 11u);
    EXPECT_TRUE(shown.checked.empty());
}

// A file that cannot be created, and one whose write fails part way (the
// host's /dev/full answers every write with "disk full"), are reported once
// with the warning, never with the success message.
TEST_F(InterchangeCommands, AFailedCreateOrWriteIsReportedAndNeverAsSuccess) {
    File(L"Alpha", {L"https://a.example/1"});
    struct Case {
        const char* name;
        std::wstring path;
        std::wstring message;
    };
    const Case cases[] = {
        {"folder missing", folder_ + L"\\no such folder\\out.txt", L"Failed to create export file."},
        {"disk full", L"Z:\\dev\\full",
         L"Failed to write export file. The disk may be full; the file is incomplete."},
    };
    for (const Case& c : cases) {
        // Both export functions go through each failing path.
        for (bool csv : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (csv ? " csv" : " html"));
            MessageRecorder messages;
            if (csv)
                ExportCsvTo(g_mainWindow, c.path, GridCsvCells());
            else
                ExportBookmarksHtmlTo(g_mainWindow, c.path, {{L"https://a.example/1", kGroupFromCatalogue}}, L"");
            // The pump gives a success box time to appear after the warning, so it would be
            // recorded too.
            PumpFor(50);
            // Exactly one entry, the warning with the program caption. A success message would
            // show up as a second entry.
            EXPECT_EQ(messages.shown(), std::vector<std::wstring>{L"Vantrelix: " + c.message});
        }
    }
}
