// The URL commands of the main window, answered through their real dialogs:
// Quick Add, Open in Browser (with the question for texts that are no web
// address), Copy, Delete All, Pin/Unpin, Unpin All, Clear Reminder and the
// desktop shortcut. Each checks the catalogue, the file and the clipboard.
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "DialogAnswer.h"
#include "GuiFixture.h"
#include "ShellRecorder.h"
#include "app/DesktopShortcut.h"
#include "app/UrlOpening.h"
#include "grid/Selection.h"
#include "model/Undo.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "unit/storage_test_support.h"
#include "url_text_support.h"

namespace {

// Bound once to the recorder's list of texts handed to the shell. It is shared across cases, so
// the tests clear it before counting, and read its size as the number of opens.
std::vector<std::wstring>& g_shellOpened = ShellRecorder::Opened();

// The answer a user gives to the first dialog with the caption.
void Press(HWND dialog, int button) { ClickButton(dialog, button); }

// Each test starts with the main window running and both undo slots empty.
class UrlCommandTest : public MainWindowTest {
   protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Clearing both slots stops a step left by an earlier test from making CanUndo or
        // UndoMenuText pass.
        undoSlot = UndoSnapshot{};
        redoSlot = UndoSnapshot{};
        StartWindow();
    }
    // SendMessageW to a window of this thread runs the handler before returning. Any modal dialog
    // the command opens has therefore been answered by a DialogAnswer by the time this returns.
    void Command(UINT id) { SendMessageW(g_mainWindow, WM_COMMAND, id, 0); }
    // Runs Create Desktop Shortcut and returns the message it showed, after
    // pressing its OK.
    std::wstring MessageOfShortcutCommand() {
        std::wstring told;
        DialogAnswer answer(L"Vantrelix", [&](HWND dialog) {
            // The buffer takes at most 599 characters plus the terminator; a longer message would
            // be cut.
            wchar_t text[600] = L"";
            GetDlgItemTextW(dialog, 101, text, 600);
            told = text;
            Press(dialog, IDOK);
        });
        Command(IDM_DESKTOP_SHORTCUT);
        EXPECT_TRUE(answer.answered());
        return told;
    }
    // The grid is refreshed so that SelectOnlyRow and ToggleRowSelection indices reach the new
    // rows. The catalogue is saved so the database file already holds them before the command
    // under test runs.
    void File(const std::vector<std::wstring>& urls) {
        for (const std::wstring& url : urls) AddUrlToGroup(DefaultGroupId(), url);
        RefreshGridWithColumns();
        SaveCatalogue();
    }
    // Reads the file directly, not the catalogue. Ordering by url makes the result independent of
    // the order things were filed in.
    std::vector<std::string> StoredUrls() { return RawDb(dbPath_).Column("SELECT url FROM urls ORDER BY url;"); }
    ShellRecorder shell_;
};

}  // namespace

TEST_F(UrlCommandTest, QuickAddFilesTheTypedUrlSavesItAndAnnouncesIt) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* filed;
    };
    const Case cases[] = {
        {L"www.quick.example/", L"https://www.quick.example"},
        {L"plain words", L"plain words"},  // any text is filed as it is
    };
    for (const Case& c : cases) {
        DialogAnswer answer(L"Quick Add URL", [&](HWND dialog) {
            TypeText(GetDlgItem(dialog, 102), c.typed);
            Press(dialog, IDOK);
        });
        Command(IDM_QUICK_ADD);
        EXPECT_TRUE(answer.answered());
        EXPECT_TRUE(EditCatalogue().allUrls.count(c.filed)) << c.typed;
        const NOTIFYICONDATAW& balloon = LastTrayBalloon();
        EXPECT_EQ(std::wstring(balloon.szInfo), std::wstring(L"URL added:\n") + c.filed);
    }
    EXPECT_EQ(StoredUrls(), (std::vector<std::string>{"https://www.quick.example", "plain words"}));
    EXPECT_FALSE(CanUndo()) << "Quick Add records no undo step";

    // An address already filed: nothing changes, no balloon.
    const std::string before = FileBytes(dbPath_);
    // Kept so the duplicate below can be shown to raise no new balloon.
    const std::wstring lastBalloon = LastTrayBalloon().szInfo;
    DialogAnswer again(L"Quick Add URL", [](HWND dialog) {
        TypeText(GetDlgItem(dialog, 102), L"plain words");
        Press(dialog, IDOK);
    });
    Command(IDM_QUICK_ADD);
    EXPECT_TRUE(again.answered());
    EXPECT_EQ(EditCatalogue().allUrls.size(), 2u);
    EXPECT_EQ(std::wstring(LastTrayBalloon().szInfo), lastBalloon);
    // Identical bytes show the duplicate caused no save at all.
    EXPECT_EQ(FileBytes(dbPath_), before);

    DialogAnswer cancelled(L"Quick Add URL", [](HWND dialog) {
        TypeText(GetDlgItem(dialog, 102), L"https://cancelled.example/x");
        Press(dialog, IDCANCEL);
    });
    Command(IDM_QUICK_ADD);
    EXPECT_TRUE(cancelled.answered());
    EXPECT_FALSE(EditCatalogue().allUrls.count(L"https://cancelled.example/x"));
}

TEST_F(UrlCommandTest, OpenInBrowserOpensWebAddressesAndCountsOnlyWhatWasOpened) {
    File({L"https://a.example/1", L"mailto:x@y.example", L"https://b.example/2"});
    // Row 0 alone, then rows 1 and 2 added, gives a selection of all three rows.
    SelectOnlyRow(0);
    ToggleRowSelection(1);
    ToggleRowSelection(2);
    Command(IDM_OPEN_IN_BROWSER);
    // The mailto entry is opened along with the two https entries, with no question asked, since
    // no DialogAnswer is set up.
    EXPECT_EQ(g_shellOpened.size(), 3u);
    for (const std::wstring& url : EditCatalogue().allUrls) {
        EXPECT_EQ(EditCatalogue().openCounts[url], 1) << url;
        // Each opened entry gets a 19-character stamp of its last opening.
        EXPECT_EQ(EditCatalogue().lastOpenedAt[url].size(), 19u);
    }
    // The counts reach the file as well: 1 for each of the three rows.
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT sum(open_count) FROM urls;"), "3");
}

// A catalogue entry naming a local program is never started without asking,
// and No (the default) starts nothing.
TEST_F(UrlCommandTest, TextsThatAreNoWebAddressAreOpenedOnlyAfterAYes) {
    // Filed once and opened four times below, each time after the question.
    const std::wstring program = L"C:\\Windows\\System32\\cmd.exe";
    File({program});
    SelectOnlyRow(0);
    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        size_t opened;
    };
    // Only the Yes case opens anything. Enter takes the default button, which is No. Escape
    // cancels.
    const Case cases[] = {
        {"No", [](HWND d) { Press(d, IDNO); }, 0},
        {"Enter takes the default, No", [](HWND d) { PressKey(d, VK_RETURN); }, 0},
        {"Escape", [](HWND d) { PressKey(d, VK_ESCAPE); }, 0},
        {"Yes", [](HWND d) { Press(d, IDYES); }, 1},
    };
    for (const Case& c : cases) {
        g_shellOpened.clear();
        std::wstring asked;
        DialogAnswer answer(L"Vantrelix Open", [&](HWND dialog) {
            wchar_t text[600] = L"";
            GetDlgItemTextW(dialog, 101, text, 600);
            asked = text;
            c.answer(dialog);
        });
        Command(IDM_OPEN_IN_BROWSER);
        EXPECT_TRUE(answer.answered()) << c.name;
        EXPECT_NE(asked.find(program), std::wstring::npos) << c.name << ": the question names the text";
        EXPECT_EQ(g_shellOpened.size(), c.opened) << c.name;
    }
    // Three refusals and one Yes leave a count of 1, so refused openings are not counted.
    EXPECT_EQ(EditCatalogue().openCounts[program], 1) << "counted once, for the Yes";
    // A network path, a file: URL and text with an embedded line break all still need the
    // question. An upper-case FTPS scheme opens without asking, so the scheme match ignores case.
    EXPECT_FALSE(OpensWithoutAsking(L"\\\\host\\share\\x.exe"));
    EXPECT_FALSE(OpensWithoutAsking(L"file:///C:/Windows/notepad.exe"));
    EXPECT_FALSE(OpensWithoutAsking(L"https://a.example/\r\nx"));
    EXPECT_TRUE(OpensWithoutAsking(L"FTPS://files.example/x"));
}

TEST_F(UrlCommandTest, CopyPutsTheSelectedUrlsOnTheClipboardOnePerLine) {
    File({L"https://a.example/1", L"https://b.example/2"});
    SelectOnlyRow(0);
    Command(IDM_COPY);
    // A single selected row is copied with no trailing line break. Two rows are joined by CR LF,
    // again with none at the end.
    EXPECT_EQ(ReadClipboardText(), L"https://a.example/1");
    ToggleRowSelection(1);
    Command(IDM_COPY);
    EXPECT_EQ(ReadClipboardText(), L"https://a.example/1\r\nhttps://b.example/2");
    PumpFor(200);  // the clipboard change reaches capture, which files nothing new
    EXPECT_EQ(EditCatalogue().allUrls.size(), 2u);
}

TEST_F(UrlCommandTest, DeleteAllAsksAndCanBeUndoneInOneStep) {
    File({L"https://a.example/1", L"https://b.example/2"});
    EditCatalogue().tagNames = {L"kept"};
    // No must leave both entries in place; only the later Yes deletes.
    DialogAnswer no(L"Vantrelix Confirm Delete All", [](HWND d) { Press(d, IDNO); });
    Command(IDM_DELETE_ALL);
    EXPECT_TRUE(no.answered());
    EXPECT_EQ(EditCatalogue().allUrls.size(), 2u);

    DialogAnswer yes(L"Vantrelix Confirm Delete All", [](HWND d) { Press(d, IDYES); });
    Command(IDM_DELETE_ALL);
    EXPECT_TRUE(yes.answered());
    EXPECT_TRUE(EditCatalogue().allUrls.empty());
    EXPECT_TRUE(g_grid.visibleRows.empty());
    // Tag names survive Delete All; only the URLs go.
    EXPECT_EQ(EditCatalogue().tagNames, std::vector<std::wstring>{L"kept"});
    EXPECT_TRUE(StoredUrls().empty());
    EXPECT_EQ(UndoMenuText(), L"&Undo Delete All\tCtrl+Z");
    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().allUrls.size(), 2u);
    // One Undo brings back both entries, in the catalogue and in the file.
    EXPECT_EQ(StoredUrls().size(), 2u);
}

TEST_F(UrlCommandTest, PinUnpinPinsAMixedSelectionAndUnpinsAWhollyPinnedOne) {
    File({L"https://a.example/1", L"https://b.example/2"});
    // With one of the two entries pinned, the selection is mixed, so the toggle pins both.
    EditCatalogue().pinnedUrls = {L"https://a.example/1"};
    SelectOnlyRow(0);
    ToggleRowSelection(1);
    Command(IDM_TOGGLE_PIN);
    EXPECT_EQ(EditCatalogue().pinnedUrls.size(), 2u);
    EXPECT_EQ(UndoMenuText(), L"&Undo Pin\tCtrl+Z");
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT sum(pinned) FROM urls;"), "2");
    // Now every selected entry is pinned, so the same command unpins them all.
    Command(IDM_TOGGLE_PIN);
    EXPECT_TRUE(EditCatalogue().pinnedUrls.empty());
    EXPECT_EQ(UndoMenuText(), L"&Undo Unpin\tCtrl+Z");

    // Unpin All acts on every pinned entry, not on the selection.
    EditCatalogue().pinnedUrls = {L"https://a.example/1", L"https://b.example/2"};
    Command(IDM_UNPIN_ALL);
    EXPECT_TRUE(EditCatalogue().pinnedUrls.empty());
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT sum(pinned) FROM urls;"), "0");
    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().pinnedUrls.size(), 2u);
}

TEST_F(UrlCommandTest, ClearReminderRemovesTheSelectedRemindersAndUndoBringsThemBack) {
    File({L"https://a.example/1", L"https://b.example/2"});
    for (const std::wstring& url : EditCatalogue().allUrls) {
        // Both entries get a date, an action and a repeat, so the test can see that clearing drops
        // more than the date.
        EditCatalogue().reminderDates[url] = L"2030-01-01 09:00";
        EditCatalogue().reminderActions[url] = ReminderAction::Both;
        EditCatalogue().reminderRepeats[url] = ReminderRepeat::Weekly;
    }
    SelectOnlyRow(1);
    Command(IDM_CLEAR_REMINDER);
    // Only the one selected row loses its reminder. Its repeat goes with it, and the file keeps
    // just one reminder date.
    EXPECT_EQ(EditCatalogue().reminderDates.size(), 1u);
    EXPECT_EQ(EditCatalogue().reminderRepeats.size(), 1u);
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM urls WHERE reminder_date IS NOT NULL;"), "1");
    EXPECT_EQ(UndoMenuText(), L"&Undo Clear Reminder\tCtrl+Z");
    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().reminderDates.size(), 2u);
}

// Commands without a selection do nothing, whatever reaches them.
TEST_F(UrlCommandTest, WithoutASelectionTheUrlCommandsDoNothing) {
    File({L"https://a.example/1"});
    // A row of -1 leaves no row selected, which every command in the loop below relies on.
    SelectOnlyRow(-1);
    for (UINT id : {IDM_OPEN_IN_BROWSER, IDM_COPY, IDM_TOGGLE_PIN, IDM_CLEAR_REMINDER, IDM_DESKTOP_SHORTCUT})
        Command(id);
    EXPECT_TRUE(g_shellOpened.empty());
    EXPECT_TRUE(EditCatalogue().pinnedUrls.empty());
    EXPECT_FALSE(CanUndo());
}

TEST_F(UrlCommandTest, ADesktopShortcutHoldsTwoLinesAndAStrangeTitleStillNamesAFileOnTheDesktop) {
    wchar_t desktop[MAX_PATH] = L"";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    // The URL carries a CR LF and a second key. The shortcut writes it as %0D%0A, so the file
    // keeps exactly two lines and gains no IconFile line.
    const std::wstring url = L"https://docs.example/home?x=1\r\nIconFile=C:\\evil.ico";
    File({url});
    EditCatalogue().titles[url] = L"Docs: home?";
    RefreshGridWithColumns();
    SelectOnlyRow(0);
    const std::wstring told = MessageOfShortcutCommand();
    // The ':' and '?' of the title both become '_' in the file name.
    EXPECT_EQ(told, L"Shortcut \"Docs_ home_.url\" created on Desktop.");
    const std::wstring path = std::wstring(desktop) + L"\\Docs_ home_.url";
    EXPECT_EQ(FileBytes(path),
              "[InternetShortcut]\r\nURL=https://docs.example/home?x=1%0D%0AIconFile=C:\\evil.ico\r\n");
    DeleteFileW(path.c_str());

    struct Case {
        const wchar_t* title;
        const wchar_t* name;
    };
    // Titles that are empty or only dots and spaces, such as "..", fall back to "Shortcut". Device
    // names like CON or lpt1 get a leading '_'. Slashes, backslashes and tabs become '_', while
    // ".." between them is kept as text.
    const Case cases[] = {
        {L". . ..", L"Shortcut"}, {L"", L"Shortcut"},       {L"CON", L"_CON"},  {L"lpt1.txt", L"_lpt1.txt"},
        {L"a/b\\..\\c", L"a_b_.._c"}, {L"..", L"Shortcut"}, {L"x\ty", L"x_y"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortcutFileName(desktop, c.title).value_or(L"(none)"), c.name);
    // A folder that leaves no room for a name is refused, a long title is cut
    // to fit the path.
    EXPECT_FALSE(ShortcutFileName(std::wstring(255, L'd'), L"title").has_value());
    // The name is cut so that folder, backslash, name and ".url" total 259 characters. With a
    // 100-character folder, that leaves 154 characters for the name.
    const std::wstring longName = *ShortcutFileName(std::wstring(100, L'd'), std::wstring(300, L'n'));
    EXPECT_EQ(100 + 1 + longName.size() + 4, 259u);
}

// A desktop that will not take the file (a folder of the shortcut's name is
// in the way): the user is told, and nothing else changes.
TEST_F(UrlCommandTest, AShortcutTheDesktopWillNotTakeIsReportedAndChangesNothing) {
    wchar_t desktop[MAX_PATH] = L"";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    const std::wstring path = std::wstring(desktop) + L"\\Blocked page.url";
    // A folder with the exact name the shortcut would take makes writing the file fail. The ASSERT
    // also fails if that name already exists.
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    File({L"https://blocked.example/"});
    EditCatalogue().titles[L"https://blocked.example/"] = L"Blocked page";
    RefreshGridWithColumns();
    SelectOnlyRow(0);
    const std::string stored = FileBytes(dbPath_);
    const std::wstring told = MessageOfShortcutCommand();
    EXPECT_EQ(told, L"Failed to create shortcut file on Desktop.");
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    // A failed shortcut leaves the database file byte for byte as it was.
    EXPECT_EQ(FileBytes(dbPath_), stored);
    // Removed so the desktop is left as the test found it.
    RemoveDirectoryW(path.c_str());
}
