// The Options dialog opened by its menu and tray commands and answered as a
// user would: each check box reaches Settings, the settings file and the
// window at once; the hotkey is translated, stored and registered (and a
// hotkey another program holds is kept and reported); "Start with Windows"
// writes and removes the Startup shortcut and clears the old Run value.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogTestSupport.h"
#include "WindowProbe.h"
#include "grid/GridState.h"
#include "settings/ShowHideHotkey.h"
#include "settings/StartWithWindows.h"
#include "ui/CommandIds.h"

namespace {

constexpr wchar_t kCaption[] = L"Vantrelix Options";
constexpr int kStartWithWindowsId = 210;
constexpr int kHotkeyId = 206;
constexpr int kResetId = 203;
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct BoundBox {
    int id;
    bool Settings::*field;
    const wchar_t* key;  // in [General]
};

const BoundBox kBoxes[] = {
    {205, &Settings::darkMode, L"DarkMode"},
    {211, &Settings::zebraRows, L"ZebraRows"},
    {212, &Settings::zebraColumns, L"ZebraColumns"},
    {213, &Settings::colorCoding, L"ColorCoding"},
    {208, &Settings::checkForUpdates, L"CheckForUpdates"},
    {201, &Settings::showNewUrlNotification, L"ShowNewUrlNotification"},
    {209, &Settings::validateOnCapture, L"ValidateOnCapture"},
    {202, &Settings::startVisible, L"StartVisible"},
    {204, &Settings::alwaysOnTop, L"AlwaysOnTop"},
};

int IniInt(const wchar_t* section, const wchar_t* key) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, -7, SettingsFilePath().c_str()));
}

bool IniExists() { return GetFileAttributesW(SettingsFilePath().c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsTopmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The grid as it is on the screen now.
std::vector<COLORREF> GridOnScreen() {
    RECT client{};
    GetClientRect(g_gridWindow, &client);
    const int width = std::min<int>(client.right, 400), height = std::min<int>(client.bottom, 160);
    Canvas canvas(width, height, RGB(1, 2, 3));
    HDC screen = GetDC(g_gridWindow);
    BitBlt(canvas.dc(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ReleaseDC(g_gridWindow, screen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// A window of this process that holds hotkeys the way another program would.
class OtherProgram {
   public:
    OtherProgram() : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    ~OtherProgram() {
        for (int id = 1; id <= 4; ++id) UnregisterHotKey(window_, id);
        DestroyWindow(window_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // True when the keys are free: they are taken, and let go again.
    bool CanTake(UINT modifiers, UINT key) {
        if (!RegisterHotKey(window_, 4, modifiers, key)) return false;
        UnregisterHotKey(window_, 4);
        return true;
    }
    bool Hold(UINT modifiers, UINT key) { return RegisterHotKey(window_, 1, modifiers, key) != FALSE; }
    void Release() { UnregisterHotKey(window_, 1); }

   private:
    HWND window_;
};

struct ShortcutFields {
    bool read = false;
    std::wstring path, folder, description;
};

// The shortcut read back through the shell link object.
ShortcutFields ReadShortcut(const std::wstring& file) {
    ShortcutFields fields;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return fields;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH] = {};
            fields.read = true;
            if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) fields.path = text;
            text[0] = 0;
            if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) fields.folder = text;
            text[0] = 0;
            if (SUCCEEDED(link->GetDescription(text, MAX_PATH))) fields.description = text;
        }
        persist->Release();
    }
    link->Release();
    return fields;
}

std::wstring ExePath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

bool RunValueExists() {
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Vantrelix", RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

void PutRunValue() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t value[] = L"C:\\old\\Vantrelix.exe";
    RegSetValueExW(key, L"Vantrelix", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
}

// Presses OK, answering the warnings OK may give; returns how many came.
size_t PressOk(HWND dialog, std::wstring* told = nullptr) {
    DialogSequence warning({{L"Vantrelix", Press(IDOK, told)}});
    ClickButton(dialog, IDOK);
    return warning.answered();
}

class OptionsDialog : public CatalogueCommandTest {
   protected:
    void SetUp() override {
        CatalogueCommandTest::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        SetStartWithWindows(false);
        File(L"Work", {L"https://a.example/1", L"https://b.example/2", L"https://c.example/3", L"https://d.example/4"});
        PumpFor(100);
    }
    void TearDown() override {
        SetStartWithWindows(false);
        CoUninitialize();
        CatalogueCommandTest::TearDown();
    }
    // Opens the dialog with the command, runs `inside` on it and presses
    // `close` (OK or Cancel) unless `inside` closed it already.
    void WithOptions(UINT command, const std::function<void(HWND)>& inside, int close = IDOK) {
        bool shown = false;
        DialogAnswer answer(kCaption, [&](HWND dialog) {
            shown = true;
            inside(dialog);
            if (IsWindow(dialog) && IsWindowVisible(dialog)) ClickButton(dialog, close);
        });
        Command(command);
        EXPECT_TRUE(shown);
        EXPECT_EQ(FindThreadDialog(kCaption), nullptr);
        PumpFor(150);
    }
};

}  // namespace

TEST_F(OptionsDialog, OpensWithTheSettingsChecksAndTheHotkeyTranslated) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        for (const BoundBox& box : kBoxes) g_settings.*box.field = on;
        WithOptions(IDM_OPTIONS, [&](HWND dialog) {
            for (const BoundBox& box : kBoxes) EXPECT_EQ(IsDlgButtonChecked(dialog, box.id) == BST_CHECKED, on) << box.key;
            EXPECT_EQ(IsDlgButtonChecked(dialog, kStartWithWindowsId), static_cast<UINT>(BST_UNCHECKED));
            // Control+Shift+G: Control 2 and Shift 1 in the control's bits.
            EXPECT_EQ(SendDlgItemMessageW(dialog, kHotkeyId, HKM_GETHOTKEY, 0, 0),
                      MAKEWORD('G', HOTKEYF_CONTROL | HOTKEYF_SHIFT));
        }, IDCANCEL);
    }
}

TEST_F(OptionsDialog, EveryCheckBoxChangesItsSettingAndTheIniAtOnce) {
    for (const BoundBox& box : kBoxes) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(box.key)));
        for (int round = 0; round < 2; ++round) {
            const bool before = g_settings.*box.field;
            const Settings others = g_settings;
            WithOptions(round == 0 ? IDM_OPTIONS : IDM_TRAY_OPTIONS, [&](HWND dialog) { ClickButton(dialog, box.id); });
            EXPECT_EQ(g_settings.*box.field, !before);
            EXPECT_EQ(IniInt(L"General", box.key), before ? 0 : 1);
            // The other switches stay as they were.
            for (const BoundBox& other : kBoxes) {
                if (other.id != box.id) {
                    EXPECT_EQ(g_settings.*other.field, others.*other.field) << other.key;
                }
            }
        }
    }
}

TEST_F(OptionsDialog, TheWindowFollowsAlwaysOnTopDarkModeZebraAndColourCoding) {
    g_settings.alwaysOnTop = true;
    SetWindowPos(g_mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    WithOptions(IDM_OPTIONS, [](HWND dialog) {
        ClickButton(dialog, 204);
        ClickButton(dialog, IDOK);
        // Before the dialog is gone, the main window is no longer topmost.
        EXPECT_FALSE(IsTopmost(g_mainWindow));
    });
    EXPECT_FALSE(g_settings.alwaysOnTop);
    WithOptions(IDM_OPTIONS, [](HWND dialog) { ClickButton(dialog, 204); });
    EXPECT_TRUE(IsTopmost(g_mainWindow));

    auto classBrush = [] { return GetClassLongPtrW(g_mainWindow, GCLP_HBRBACKGROUND); };
    const LONG_PTR lightBrush = classBrush();
    EXPECT_EQ(lightBrush, COLOR_WINDOW + 1);
    WithOptions(IDM_OPTIONS, [](HWND dialog) { ClickButton(dialog, 205); });
    EXPECT_TRUE(g_settings.darkMode);
    EXPECT_NE(classBrush(), lightBrush);
    WithOptions(IDM_OPTIONS, [](HWND dialog) { ClickButton(dialog, 205); });
    EXPECT_FALSE(g_settings.darkMode);
    EXPECT_EQ(classBrush(), lightBrush);

    // The grid on the screen changes with each shading switch, and comes
    // back when it is switched again.
    for (int id : {211, 212, 213}) {
        SCOPED_TRACE(id);
        const std::vector<COLORREF> before = GridOnScreen();
        WithOptions(IDM_OPTIONS, [id](HWND dialog) { ClickButton(dialog, id); });
        EXPECT_NE(GridOnScreen(), before);
        WithOptions(IDM_OPTIONS, [id](HWND dialog) { ClickButton(dialog, id); });
        EXPECT_EQ(GridOnScreen(), before);
    }
}

TEST_F(OptionsDialog, ControlAltKIsStoredAsThreeAndSeventyFiveAndRegistered) {
    OtherProgram other;
    EXPECT_FALSE(other.CanTake(MOD_CONTROL | MOD_SHIFT, 'G'));  // the main window holds it
    size_t warned = 9;
    WithOptions(IDM_OPTIONS, [&](HWND dialog) {
        SendDlgItemMessageW(dialog, kHotkeyId, HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
        warned = PressOk(dialog);
    });
    EXPECT_EQ(warned, 0u);
    EXPECT_EQ(g_settings.hotkeyModifiers, 3u);
    EXPECT_EQ(g_settings.hotkeyKey, 75u);
    EXPECT_EQ(IniInt(L"Hotkey", L"Mod"), 3);
    EXPECT_EQ(IniInt(L"Hotkey", L"VK"), 75);
    EXPECT_FALSE(other.CanTake(MOD_CONTROL | MOD_ALT, 'K'));
    EXPECT_TRUE(other.CanTake(MOD_CONTROL | MOD_SHIFT, 'G'));

    // Pressing the keys shows and hides the main window.
    auto press = [] {
        INPUT keys[6] = {};
        const WORD order[6] = {VK_CONTROL, VK_MENU, 'K', 'K', VK_MENU, VK_CONTROL};
        for (int i = 0; i < 6; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = order[i];
            keys[i].ki.dwFlags = i >= 3 ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(6, keys, sizeof(INPUT));
    };
    ASSERT_TRUE(IsWindowVisible(g_mainWindow));
    press();
    EXPECT_TRUE(PumpUntil([] { return !IsWindowVisible(g_mainWindow); }));
    press();
    EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(g_mainWindow) != FALSE; }));
}

TEST_F(OptionsDialog, AClearedHotkeyIsStoredAsKeyZeroAndUnregistered) {
    OtherProgram other;
    WithOptions(IDM_OPTIONS, [](HWND dialog) { SendDlgItemMessageW(dialog, kHotkeyId, HKM_SETHOTKEY, 0, 0); });
    EXPECT_EQ(g_settings.hotkeyKey, 0u);
    EXPECT_EQ(IniInt(L"Hotkey", L"VK"), 0);
    EXPECT_TRUE(other.CanTake(MOD_CONTROL | MOD_SHIFT, 'G'));
}

TEST_F(OptionsDialog, AHotkeyAnotherProgramHoldsIsReportedKeptAndTriedAgain) {
    OtherProgram other;
    ASSERT_TRUE(other.Hold(MOD_CONTROL | MOD_ALT, 'K'));
    std::wstring told;
    size_t warned = 0;
    WithOptions(IDM_OPTIONS, [&](HWND dialog) {
        SendDlgItemMessageW(dialog, kHotkeyId, HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
        warned = PressOk(dialog, &told);
    });
    EXPECT_EQ(warned, 1u);
    EXPECT_NE(told.find(L"could not be registered"), std::wstring::npos) << testing::PrintToString(told);
    EXPECT_EQ(g_settings.hotkeyModifiers, 3u);
    EXPECT_EQ(g_settings.hotkeyKey, 75u);
    EXPECT_EQ(IniInt(L"Hotkey", L"Mod"), 3);
    EXPECT_EQ(IniInt(L"Hotkey", L"VK"), 75);

    // Once the other program lets go, OK with the same keys registers them.
    other.Release();
    WithOptions(IDM_OPTIONS, [&](HWND dialog) { warned = PressOk(dialog); });
    EXPECT_EQ(warned, 0u);
    EXPECT_FALSE(other.CanTake(MOD_CONTROL | MOD_ALT, 'K'));
}

TEST_F(OptionsDialog, StartWithWindowsWritesTheStartupShortcutAndRemovesIt) {
    // Where the shell keeps the user's Startup folder, asked here directly.
    wchar_t startup[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, startup), S_OK);
    const std::wstring shortcut = std::wstring(startup) + L"\\Vantrelix.lnk";
    EXPECT_EQ(_wcsicmp(StartupShortcutPath().c_str(), shortcut.c_str()), 0)
        << testing::PrintToString(StartupShortcutPath());
    PutRunValue();
    ASSERT_TRUE(RunValueExists());

    WithOptions(IDM_OPTIONS, [](HWND dialog) { ClickButton(dialog, kStartWithWindowsId); });
    EXPECT_FALSE(RunValueExists());
    const ShortcutFields fields = ReadShortcut(shortcut);
    ASSERT_TRUE(fields.read);
    const std::wstring exe = ExePath();
    EXPECT_EQ(_wcsicmp(fields.path.c_str(), exe.c_str()), 0) << testing::PrintToString(fields.path);
    EXPECT_EQ(_wcsicmp(fields.folder.c_str(), exe.substr(0, exe.rfind(L'\\')).c_str()), 0)
        << testing::PrintToString(fields.folder);
    EXPECT_EQ(fields.description, L"Vantrelix");

    // The next opening shows it ticked; an OK without change rewrites it and
    // takes the Run value away again.
    PutRunValue();
    DeleteFileW(shortcut.c_str());
    CopyFileW(exe.c_str(), shortcut.c_str(), FALSE);  // not a shortcut: rewritten
    WithOptions(IDM_OPTIONS, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kStartWithWindowsId), static_cast<UINT>(BST_CHECKED));
    });
    EXPECT_FALSE(RunValueExists());
    EXPECT_TRUE(ReadShortcut(shortcut).read);

    // Unticked, the shortcut goes, and so does a Run value an older version
    // left.
    PutRunValue();
    WithOptions(IDM_OPTIONS, [](HWND dialog) { ClickButton(dialog, kStartWithWindowsId); });
    EXPECT_EQ(GetFileAttributesW(shortcut.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(StartupShortcutExists());
    EXPECT_FALSE(RunValueExists());
}

TEST_F(OptionsDialog, CancelKeepsEverySettingAndWritesNoFile) {
    const Settings before = g_settings;
    WithOptions(IDM_OPTIONS, [](HWND dialog) {
        for (const BoundBox& box : kBoxes) ClickButton(dialog, box.id);
        ClickButton(dialog, kStartWithWindowsId);
        SendDlgItemMessageW(dialog, kHotkeyId, HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_ALT), 0);
    }, IDCANCEL);
    for (const BoundBox& box : kBoxes) EXPECT_EQ(g_settings.*box.field, before.*box.field) << box.key;
    EXPECT_EQ(g_settings.hotkeyKey, before.hotkeyKey);
    EXPECT_FALSE(StartupShortcutExists());
    EXPECT_FALSE(IniExists());
}

TEST_F(OptionsDialog, ResetCentresASixHundredByFourHundredWindowThatCancelKeeps) {
    SetWindowPos(g_mainWindow, nullptr, 3, 5, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    WithOptions(IDM_OPTIONS, [](HWND dialog) { ClickButton(dialog, kResetId); }, IDCANCEL);
    RECT client{}, frame{}, work{};
    GetClientRect(g_mainWindow, &client);
    GetWindowRect(g_mainWindow, &frame);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 400);
    EXPECT_EQ(frame.left, work.left + (work.right - work.left - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2);
    EXPECT_TRUE(g_settings.windowRectKnown);
    EXPECT_EQ(g_settings.windowRect.left, frame.left);
    EXPECT_EQ(g_settings.windowRect.bottom, frame.bottom);
    EXPECT_FALSE(IniExists());
}

// A settings file whose hotkey is no key (garbage or key 0) starts the real
// window all the same: no hotkey is registered and Options shows an empty
// hotkey control.
TEST_F(OptionsDialog, AStartWithAGarbageOrZeroHotkeyRunsAndShowsAnEmptyHotkeyControl) {
    for (const wchar_t* key : {L"banana", L"0"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
        CloseWindow();
        // The test's own settings (offline, the test's database), then the
        // hotkey as a hand or another program may have written it.
        SaveSettings();
        ASSERT_TRUE(WritePrivateProfileStringW(L"Hotkey", L"VK", key, SettingsFilePath().c_str()));
        g_settings = Settings{};
        LoadSettings();
        ASSERT_EQ(g_settings.customDatabasePath, dbPath_);
        ASSERT_FALSE(g_settings.fetchPageTitles);
        StartWindow();
        ASSERT_NE(g_mainWindow, nullptr);
        EXPECT_TRUE(IsWindowVisible(g_mainWindow));
        OtherProgram other;
        EXPECT_TRUE(other.CanTake(MOD_CONTROL | MOD_SHIFT, 'G')) << "the default keys were registered";
        LRESULT shown = -1;
        WithOptions(IDM_OPTIONS, [&](HWND dialog) { shown = SendDlgItemMessageW(dialog, kHotkeyId, HKM_GETHOTKEY, 0, 0); },
                    IDCANCEL);
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(IsWindow(g_mainWindow));
    }
}
