// The JSON backup and Chromium import commands in the real main window:
// each command asks for its path with the platform dialog (604, 605, 609),
// the round trip through both commands into an empty program, Replace as
// one step that Edit > Undo takes back, every refusal told with its message
// and changing nothing (catalogue, grid, database file), a file too big for
// memory told as unreadable, a full disk told as a failure, and the browser
// chooser.
#include <optional>
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogTestSupport.h"
#include "formats/BackupCommands.h"
#include "formats/BackupDocument.h"
#include "formats/ChromiumImport.h"
#include "formats/Utf8TextFile.h"
#include "model/Undo.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "ui/ThemeBrushes.h"
#include "unit/allocation_limit.h"
#include "unit/json_test_support.h"
#include "unit/storage_test_support.h"

namespace {

// The caption of the name box comes from the platform dialog, not from this program.
constexpr int kFileNameCombo = 0x47C;  // the name box of the platform file dialog
// Id of the list box in the browser chooser.
constexpr int kBrowserListId = 301;

// Types the full path into the file dialog's name box and presses OK. The path is captured by
// value because the answer runs later.
std::function<void(HWND)> ChooseFile(const std::wstring& path) {
    return [path](HWND dialog) {
        SetDlgItemTextW(dialog, kFileNameCombo, path.c_str());
        ClickButton(dialog, IDOK);
    };
}

// Reads every string of a list box. The buffer is sized from LB_GETTEXTLEN plus one for the
// terminator, then cut to the length LB_GETTEXT reports, which drops that terminator.
std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        text.resize(
            static_cast<size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}

// Centre of an item's client rectangle. For example, an item from (0,16) to (100,32) gives
// (50,24), a point inside it for ClickAt.
POINT ItemCentre(HWND list, int index) {
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}

// A second click on the same spot, as the list sees a double click.
void DoubleClickAt(HWND list, POINT point) {
    ClickAt(list, point);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // Sent rather than posted, so the list and its dialog handle the double click before this
    // returns.
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

// Fixture that removes every file made by Path or FileWith and the fake local folder, then
// restores the saved LOCALAPPDATA value so browser discovery in later tests is unaffected.
class JsonCommands : public CatalogueCommandTest {
   protected:
    void TearDown() override {
        for (const std::wstring& path : made_) DeleteFileW(path.c_str());
        std::error_code ignored;
        if (!localFolder_.empty()) std::filesystem::remove_all(localFolder_, ignored);
        SetEnvironmentVariableW(L"LOCALAPPDATA",
                                savedLocalAppData_.empty() ? nullptr : savedLocalAppData_.c_str());
        CatalogueCommandTest::TearDown();
    }
    std::wstring Path(const std::wstring& name) {
        made_.push_back(folder_ + L"\\" + name);
        return made_.back();
    }
    // Registers the path for deletion and then writes the given bytes, returning the path.
    std::wstring FileWith(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = Path(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    // LOCALAPPDATA for this test: a folder holding the bookmark files given
    // as relative path and content.
    void FakeLocalAppData(const std::vector<std::pair<std::wstring, std::string>>& files) {
        wchar_t saved[MAX_PATH] = {};
        // The real value is saved only on the first call, so a second call cannot save the fake
        // folder as the original.
        if (savedLocalAppData_.empty() && GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH))
            savedLocalAppData_ = saved;
        const std::wstring local = folder_ + L"\\local";
        for (const auto& [relative, bytes] : files) {
            std::filesystem::create_directories(std::filesystem::path(local + relative).parent_path());
            WriteFileBytes(local + relative, bytes);
        }
        // With an empty file list nothing above created the folder. An existing folder makes this
        // call fail harmlessly.
        CreateDirectoryW(local.c_str(), nullptr);
        SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str());
        localFolder_ = local;
    }
    // The whole database file as text. Equal dumps before and after prove nothing was written.
    std::string Dump() { return RawDb(dbPath_).Dump(); }
    // What the file holds, without the row ids a save renumbers.
    std::vector<std::string> StoredUrls() {
        // Sorted by group and URL sort order. ifnull turns a missing title or date into empty
        // text, since concatenating a NULL in SQLite yields NULL for the whole row.
        return RawDb(dbPath_).Column(
            "SELECT g.name || ' ' || u.url || ' ' || ifnull(u.title, '') || ' ' || ifnull(u.created, '') "
            "FROM urls u JOIN groups g ON g.id = u.group_id ORDER BY g.sort_order, u.sort_order;");
    }

    std::vector<std::wstring> made_;
    std::wstring savedLocalAppData_;
    std::wstring localFolder_;
};

// The typed name has no extension and the command adds .json, so that path is also registered for
// deletion.
TEST_F(JsonCommands, ExportCommandAsksForThePathAndTellsTheCounts) {
    File(L"Work", {L"https://a.example/", L"https://b.example/"});
    const std::wstring typed = Path(L"export");
    made_.push_back(typed + L".json");
    std::wstring told;
    DialogSequence dialogs(
        {{L"Vantrelix Export to JSON", ChooseFile(typed)}, {L"Vantrelix Export", Press(IDOK, &told)}});
    Command(IDM_EXPORT_JSON);
    EXPECT_EQ(dialogs.answered(), 2u);
    EXPECT_EQ(told, L"Exported 2 group(s) with 2 URL(s) to JSON.");  // Uncategorized and Work
    // The file is the BOM followed by the UTF-8 form of the backup built from the catalogue as it
    // is now.
    EXPECT_EQ(ReadFileBytes(typed + L".json"), "\xEF\xBB\xBF" + Utf8FromWide(BuildJsonBackup(EditCatalogue())));
}

// Yes to the merge question merges. The held URL stays, and News is added after the existing
// groups.
TEST_F(JsonCommands, ImportCommandAsksForThePathThenMergeOrReplace) {
    File(L"Work", {L"https://held.example/"});
    const std::wstring path = FileWith(
        L"in.json",
        R"({"groups": [{"name": "News", "urls": [{"url": "https://n1.example/"}, {"url": "https://n2.example/"}]}]})");
    std::wstring question, told;
    DialogSequence dialogs({{L"Vantrelix Import from JSON", ChooseFile(path)},
                            {L"Vantrelix Import", Press(IDYES, &question)},
                            {L"Vantrelix Import", Press(IDOK, &told)}});
    Command(IDM_IMPORT_JSON);
    EXPECT_EQ(dialogs.answered(), 3u);
    EXPECT_EQ(question, kMergeQuestion);
    EXPECT_EQ(told, L"Imported 1 group(s) with 2 new URL(s) from JSON.");
    EXPECT_GE(RowOf(L"https://n2.example/"), 0);
    EXPECT_GE(RowOf(L"https://held.example/"), 0);
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"Uncategorized", "Work", "News"}));
}

// The fake local folder holds no browser profile, so the command falls back to asking for the
// file.
TEST_F(JsonCommands, ChromiumCommandWithoutBrowsersAsksForTheFile) {
    FakeLocalAppData({});
    std::wstring told;
    DialogSequence dialogs(
        {{L"Vantrelix Import Chromium Bookmarks", ChooseFile(FixturePath(L"chromium/Bookmarks"))},
         {L"Vantrelix Import", Press(IDOK, &told)}});
    Command(IDM_IMPORT_CHROMIUM);
    EXPECT_EQ(dialogs.answered(), 2u);
    EXPECT_EQ(told, L"Imported 5 group(s) with 8 URL(s) from Chromium bookmarks.");
    EXPECT_GE(RowOf(L"https://docs.example/cv?lang=ja&x=1"), 0);
    EXPECT_EQ(StoredGroups(),
              (std::vector<std::string>{"Uncategorized", "Imported Bookmarks", "Work",
                                        "Caf\xC3\xA9 \xE2\x98\x95 Docs", "Reading", "Recipes"}));
}

// Exactly one profile is found, so the command imports it without a chooser; the report is the
// only dialog.
TEST_F(JsonCommands, ChromiumCommandTakesTheOnlyBrowserWithoutAsking) {
    FakeLocalAppData(
        {{L"\\Microsoft\\Edge\\User Data\\Default\\Bookmarks",
          R"({"roots": {"other": {"children": [{"type": "url", "url": "https://edge.example/"}]}}})"}});
    std::wstring told;
    DialogSequence dialogs({{L"Vantrelix Import", Press(IDOK, &told)}});
    Command(IDM_IMPORT_CHROMIUM);
    EXPECT_EQ(told, L"Imported 1 group(s) with 1 URL(s) from Chromium bookmarks.");
    EXPECT_GE(RowOf(L"https://edge.example/"), 0);
}

// Two profiles bring up the chooser, listing Chrome before Edge with the first item preselected.
// Clicking item 1 imports Edge only.
TEST_F(JsonCommands, ChromiumCommandLetsTheUserChooseAmongBrowsers) {
    FakeLocalAppData(
        {{L"\\Google\\Chrome\\User Data\\Default\\Bookmarks",
          R"({"roots": {"other": {"children": [{"type": "url", "url": "https://chrome.example/"}]}}})"},
         {L"\\Microsoft\\Edge\\User Data\\Default\\Bookmarks",
          R"({"roots": {"other": {"children": [{"type": "url", "url": "https://edge.example/"}]}}})"}});
    std::vector<std::wstring> listed;
    // LB_GETCURSEL never returns -2, so this value stays only if the chooser was never answered.
    LRESULT selectedAtFirst = -2;
    std::wstring told;
    DialogSequence dialogs({{kChooseBrowserCaption,
                             [&](HWND dialog) {
                                 HWND list = GetDlgItem(dialog, kBrowserListId);
                                 listed = ListItems(list);
                                 selectedAtFirst = SendMessageW(list, LB_GETCURSEL, 0, 0);
                                 ClickAt(list, ItemCentre(list, 1));
                                 ClickButton(dialog, IDOK);
                             }},
                            {L"Vantrelix Import", Press(IDOK, &told)}});
    Command(IDM_IMPORT_CHROMIUM);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Google Chrome", L"Microsoft Edge"}));
    EXPECT_EQ(selectedAtFirst, 0);
    EXPECT_EQ(told, L"Imported 1 group(s) with 1 URL(s) from Chromium bookmarks.");
    EXPECT_GE(RowOf(L"https://edge.example/"), 0);
    EXPECT_LT(RowOf(L"https://chrome.example/"), 0);

    // Cancel in the chooser imports nothing and says nothing more.
    const std::string stored = Dump();
    // The collector is created inside the answer, right after Cancel, so it catches only what
    // comes after. It is reset before Dump so it stops collecting.
    std::optional<UnexpectedDialogs> after;
    DialogSequence cancelled({{kChooseBrowserCaption, [&](HWND dialog) {
                                   ClickButton(dialog, IDCANCEL);
                                   after.emplace();
                               }}});
    Command(IDM_IMPORT_CHROMIUM);
    EXPECT_EQ(cancelled.answered(), 1u);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->captions().empty());
    after.reset();
    EXPECT_EQ(Dump(), stored);
}

TEST_F(JsonCommands, ChromiumCommandWithoutLocalAppDataSaysSo) {
    // Saves the real value so TearDown can restore it; the variable is then removed.
    FakeLocalAppData({});
    SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
    std::wstring told;
    DialogSequence dialogs({{L"Vantrelix", Press(IDOK, &told)}});
    Command(IDM_IMPORT_CHROMIUM);
    EXPECT_EQ(told, L"Could not locate LOCALAPPDATA folder.");
}

// Every saved attribute, through the real commands and files: exported from
// one program, imported with Replace into a program that starts empty.
TEST_F(JsonCommands, RoundTripThroughTheCommandsIntoAnEmptyProgram) {
    // The catalogue is reset, filled, shown and saved, so the expected state equals what is
    // stored.
    EditCatalogue() = AppState{};
    FillSampleCatalogue();
    RefreshGridWithColumns();
    SaveCatalogue();
    const AppState expected = EditCatalogue();
    const std::wstring path = Path(L"roundtrip.json");
    DialogSequence exported({{L"Vantrelix Export", Press(IDOK)}});
    ExportJsonBackupTo(g_mainWindow, path);
    ASSERT_EQ(exported.answered(), 1u);

    // Closing the window, deleting the database and resetting memory makes the next start an empty
    // program.
    CloseWindow();
    DeleteFileW(dbPath_.c_str());
    EditCatalogue() = AppState{};
    StartWindow();
    ASSERT_EQ(EditCatalogue().allUrls.size(), 0u);

    std::wstring told;
    // No to the merge question chooses Replace; the second box is the report.
    DialogSequence imported({{L"Vantrelix Import", Press(IDNO)}, {L"Vantrelix Import", Press(IDOK, &told)}});
    ImportJsonBackupFrom(g_mainWindow, path);
    EXPECT_EQ(told, L"Imported 3 group(s) with 4 new URL(s) from JSON.");
    ExpectSameSavedCatalogue(EditCatalogue(), expected);
    CloseWindow();
    // Reloading from the file after closing proves the replace was saved, not only held in memory.
    ExpectSameSavedCatalogue(LoadIntoFreshCatalogue(), expected);
}

// A Replace import is one undo step. Undo brings back memory, grid and database file, and nothing
// is left to undo.
TEST_F(JsonCommands, ReplaceIsTakenBackByOneUndo) {
    File(L"Work", {L"https://a.example/", L"https://b.example/"});
    EditCatalogue().titles[L"https://a.example/"] = L"A";
    SaveCatalogue();
    const std::vector<std::string> storedGroups = StoredGroups(), storedUrls = StoredUrls();
    ASSERT_EQ(storedUrls.size(), 2u);
    const std::wstring path = FileWith(
        L"replace.json", R"({"groups": [{"name": "New", "urls": [{"url": "https://n.example/"}]}]})");
    DialogSequence dialogs({{L"Vantrelix Import", Press(IDNO)}, {L"Vantrelix Import", Press(IDOK)}});
    ImportJsonBackupFrom(g_mainWindow, path);
    ASSERT_EQ(dialogs.answered(), 2u);
    EXPECT_LT(RowOf(L"https://a.example/"), 0);
    EXPECT_GE(RowOf(L"https://n.example/"), 0);

    // Focus goes to the main window first so the Undo command acts on the catalogue.
    SetFocus(g_mainWindow);
    Command(IDM_UNDO);
    EXPECT_GE(RowOf(L"https://a.example/"), 0);
    EXPECT_GE(RowOf(L"https://b.example/"), 0);
    EXPECT_LT(RowOf(L"https://n.example/"), 0);
    EXPECT_EQ(EditCatalogue().titles[L"https://a.example/"], L"A");
    EXPECT_EQ(StoredGroups(), storedGroups);
    EXPECT_EQ(StoredUrls(), storedUrls);
    EXPECT_FALSE(CanUndo());
}

// One bad file, its expected warning, and whether the merge question comes first.
struct Refusal {
    const char* name;
    std::string bytes;  // the file's content; "missing" opens no file
    bool asked;         // the merge question comes before the message
    std::wstring message;
};

// Every bad file for both imports gives its exact warning. Memory, grid, database file and undo
// history all stay unchanged.
TEST_F(JsonCommands, RefusedFilesAreToldAndChangeNothing) {
    File(L"Work", {L"https://a.example/"});
    // A valid backup of the current catalogue; dropping its last three characters gives JSON that
    // is cut short.
    const std::string good = Utf8FromWide(BuildJsonBackup(EditCatalogue()));
    // Backup read errors come before the merge question, while content errors come after it, so
    // only those cases answer No first.
    const Refusal backups[] = {
        {"missing", "missing", false, L"Failed to open import file."},
        {"empty", "", false, L"File is empty or unreadable."},
        {"only a BOM", "\xEF\xBB\xBF", false, L"Failed to decode file as UTF-8."},
        {"an array", "[]", true, kBackupNotAnObject},
        {"cut short", good.substr(0, good.size() - 3), true, kBackupDamaged},
        {"100,000 levels", "{\"groups\": " + std::string(100000, '['), true, kBackupDamaged},
    };
    // The Chromium import never asks the merge question, whatever the error.
    const Refusal bookmarks[] = {
        {"missing", "missing", false, L"Failed to open bookmarks file."},
        {"empty", "", false, L"Bookmarks file is empty or unreadable."},
        {"only a BOM", "\xEF\xBB\xBF", false, L"Failed to decode bookmarks file as UTF-8."},
        {"an array", "[]", false, kBookmarksNotAnObject},
        {"cut short", "{\"roots\": {\"x\": {\"children\": [", false, kBookmarksDamaged},
    };
    const std::string stored = Dump();
    const AppState before = EditCatalogue();
    for (bool chromium : {false, true}) {
        for (const Refusal& refusal : chromium
                                          ? std::vector<Refusal>(std::begin(bookmarks), std::end(bookmarks))
                                          : std::vector<Refusal>(std::begin(backups), std::end(backups))) {
            SCOPED_TRACE(std::string(refusal.name) + (chromium ? " (Chromium)" : " (backup)"));
            // The missing case uses a path in the test folder that is never written; every other
            // case rewrites the same file.
            const std::wstring path =
                refusal.bytes == "missing" ? folder_ + L"\\missing" : FileWith(L"bad", refusal.bytes);
            std::vector<DialogStep> steps;
            if (refusal.asked) steps.push_back({L"Vantrelix Import", Press(IDNO)});  // Replace
            std::wstring told;
            steps.push_back({L"Vantrelix", Press(IDOK, &told)});
            DialogSequence dialogs(steps);
            if (chromium)
                ImportChromiumBookmarksFrom(g_mainWindow, path);
            else
                ImportJsonBackupFrom(g_mainWindow, path);
            EXPECT_EQ(dialogs.answered(), steps.size());
            EXPECT_EQ(told, refusal.message);
            ExpectSameSavedCatalogue(EditCatalogue(), before);
            EXPECT_GE(RowOf(L"https://a.example/"), 0);
            EXPECT_EQ(Dump(), stored);
            // A refused import leaves nothing to undo.
            EXPECT_FALSE(CanUndo());
        }
    }
}

// A file on disk that memory cannot hold is told as unreadable, not a crash.
TEST_F(JsonCommands, AFileThatDoesNotFitInMemoryIsToldAsUnreadable) {
    // The file holds a 1 MiB title, and allocations are capped at half that, so reading or parsing
    // the file cannot hold it in memory.
    File(L"Work", {L"https://a.example/"});
    SaveCatalogue();
    const std::string title(1024 * 1024, 't');
    const std::wstring path = FileWith(
        L"big.json", R"({"groups": [{"name": "Big", "urls": [{"url": "https://big.example/", "title": ")" +
                         title + R"("}]}]})");
    const std::string stored = Dump();
    const AppState before = EditCatalogue();
    std::wstring told;
    DialogSequence dialogs({{L"Vantrelix", Press(IDOK, &told)}});
    size_t refused = 0;
    {
        // The limit lasts only for this block, so the checks and TearDown below allocate freely.
        AllocationLimit limit(title.size() / 2);
        ImportJsonBackupFrom(g_mainWindow, path);
        refused = limit.refused();
    }
    EXPECT_EQ(dialogs.answered(), 1u);  // refused before the merge question
    // At least one allocation was refused, so the warning came from the limit and not from the
    // file's content.
    EXPECT_GE(refused, 1u);
    EXPECT_EQ(told, L"Failed to read import file.");
    ExpectSameSavedCatalogue(EditCatalogue(), before);
    EXPECT_GE(RowOf(L"https://a.example/"), 0);
    EXPECT_LT(RowOf(L"https://big.example/"), 0);
    EXPECT_EQ(Dump(), stored);
    EXPECT_FALSE(CanUndo());
}

// Wine maps the host's root to Z:; /dev/full takes the open and refuses
// every byte, as a full disk does.
TEST_F(JsonCommands, ExportToAFullDiskIsToldAsAFailure) {
    File(L"Work", {L"https://a.example/"});
    std::wstring told;
    std::optional<UnexpectedDialogs> after;  // closes and keeps what shows after the warning
    // The warning is answered, then a collector starts so a success box after it would be caught.
    DialogSequence dialogs({{L"Vantrelix", [&](HWND dialog) {
                                 Press(IDOK, &told)(dialog);
                                 after.emplace();
                             }}});
    ExportJsonBackupTo(g_mainWindow, L"Z:\\dev\\full");
    EXPECT_EQ(told, kExportWriteFailed);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->captions().empty());  // no success message
    after.reset();

    // A path under folders that do not exist fails at create time, with its own message.
    DialogSequence created({{L"Vantrelix", Press(IDOK, &told)}});
    ExportJsonBackupTo(g_mainWindow, folder_ + L"\\no\\such\\folder\\x.json");
    EXPECT_EQ(told, L"Failed to create export file.");
}

using ChooseBrowserDialog = DialogTest;

// ChooseBrowser returns the chosen index, or -1. The first item starts selected, so OK alone gives
// 0, and a double click both chooses and closes. No selection, Cancel and the close button all
// give -1.
TEST_F(ChooseBrowserDialog, ReturnsWhatTheUserChose) {
    const std::vector<std::wstring> names = {L"Google Chrome", L"Brave", L"Opera GX"};
    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        int chosen;
    };
    const Case cases[] = {
        {"OK keeps the first", [](HWND d) { ClickButton(d, IDOK); }, 0},
        {"a click then OK",
         [](HWND d) {
             HWND list = GetDlgItem(d, kBrowserListId);
             ClickAt(list, ItemCentre(list, 2));
             ClickButton(d, IDOK);
         },
         2},
        {"a double click",
         [](HWND d) {
             HWND list = GetDlgItem(d, kBrowserListId);
             DoubleClickAt(list, ItemCentre(list, 1));
         },
         1},
        {"OK with nothing selected",
         [](HWND d) {
             // Clearing the selection before OK makes the dialog return -1.
             SendDlgItemMessageW(d, kBrowserListId, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
             ClickButton(d, IDOK);
         },
         -1},
        {"Cancel", [](HWND d) { ClickButton(d, IDCANCEL); }, -1},
        {"the close button", [](HWND d) { ClickCloseButton(d); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswer answer(kChooseBrowserCaption, c.answer);
        EXPECT_EQ(ChooseBrowser(nullptr, names), c.chosen);
        EXPECT_TRUE(answer.answered());
    }
}

// In dark mode the list and the prompt take the dark theme colours. In light mode the list brush
// is not the dark control colour.
TEST_F(ChooseBrowserDialog, ListTakesTheThemeColours) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        g_settings.darkMode = dark;
        ColorAnswer list, prompt;
        std::wstring promptText;
        DialogAnswer answer(kChooseBrowserCaption, [&](HWND d) {
            list = AskColor(d, WM_CTLCOLORLISTBOX, GetDlgItem(d, kBrowserListId));
            // Control 300 is the prompt, as the text check below confirms.
            prompt = AskColor(d, WM_CTLCOLORSTATIC, GetDlgItem(d, 300));
            promptText = ItemText(d, 300);
            ClickButton(d, IDCANCEL);
        });
        ChooseBrowser(nullptr, {L"Google Chrome", L"Microsoft Edge"});
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(promptText, L"Select browser to import from:");
        if (!dark) {
            EXPECT_NE(list.brushColor, kDarkControlColor);
        } else {
            EXPECT_TRUE(list.brush);
            EXPECT_EQ(list.brushColor, kDarkControlColor);
            EXPECT_EQ(list.text, kDarkTextColor);
            EXPECT_EQ(prompt.text, kDarkTextColor);
        }
    }
}

}  // namespace
