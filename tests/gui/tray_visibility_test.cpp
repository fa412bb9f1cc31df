// The window's trips to the tray and back: minimising hides it, the hotkey
// and Hide to Tray toggle it, every way back puts it where it was (or in the
// middle of the screen when it never had a place), and the icon's menu
// offers the five commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "app/Tray.h"
#include "ui/CommandIds.h"
#include "storage/Database.h"

namespace {

RECT WindowRect() {
    RECT r{};
    GetWindowRect(g_mainWindow, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void Hotkey() { SendMessageW(g_mainWindow, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, 'G')); }

class TrayVisibility : public MainWindowTest {
   protected:
    // Shown at a place of the test's choosing, which the window records.
    void StartAt(const RECT& place) {
        StartWindow();
        ShowWindow(g_mainWindow, SW_SHOWNORMAL);
        SetWindowPos(g_mainWindow, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER);
        PumpFor(50);
        ASSERT_TRUE(SameRect(WindowRect(), place)) << Describe(WindowRect());
    }
    const RECT place_{120, 90, 920, 590};
};

}  // namespace

TEST_F(TrayVisibility, MinimisingHidesTheWindowAndADoubleClickOnTheIconBringsItBackWhereItWas) {
    StartAt(place_);
    ShowWindow(g_mainWindow, SW_MINIMIZE);
    PumpFor(50);
    EXPECT_FALSE(IsWindowVisible(g_mainWindow));
    EXPECT_TRUE(TrayIconPresent());
    EXPECT_TRUE(SameRect(g_settings.windowRect, place_)) << "the place before the minimise stays recorded";

    SendMessageW(g_mainWindow, WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
    PumpFor(50);
    EXPECT_TRUE(IsWindowVisible(g_mainWindow));
    EXPECT_FALSE(IsIconic(g_mainWindow));
    EXPECT_TRUE(SameRect(WindowRect(), place_)) << Describe(WindowRect());
}

TEST_F(TrayVisibility, TheHotkeyAndHideToTrayToggleTheWindowAtTheSamePlace) {
    StartAt(place_);
    struct Step {
        const char* name;
        void (*act)();
    };
    const Step hides[] = {
        {"hotkey", Hotkey},
        {"Hide to Tray", [] { SendMessageW(g_mainWindow, WM_COMMAND, IDM_HIDE_TO_TRAY, 0); }},
    };
    const Step shows[] = {
        {"hotkey", Hotkey},
        {"Restore", [] { SendMessageW(g_mainWindow, WM_COMMAND, IDM_TRAY_RESTORE, 0); }},
    };
    for (const Step& hide : hides) {
        for (const Step& show : shows) {
            SCOPED_TRACE(std::string(hide.name) + " then " + show.name);
            hide.act();
            PumpFor(30);
            EXPECT_FALSE(IsWindowVisible(g_mainWindow));
            EXPECT_TRUE(SameRect(g_settings.windowRect, place_));
            show.act();
            PumpFor(30);
            EXPECT_TRUE(IsWindowVisible(g_mainWindow));
            EXPECT_TRUE(SameRect(WindowRect(), place_)) << Describe(WindowRect());
        }
    }
    // Another program's hotkey id is not ours.
    SendMessageW(g_mainWindow, WM_HOTKEY, 2, 0);
    EXPECT_TRUE(IsWindowVisible(g_mainWindow));
}

// A fresh install started hidden has no place yet: it comes up in the middle
// of the primary screen.
TEST_F(TrayVisibility, AWindowWithoutARecordedPlaceComesBackCentred) {
    g_settings.startVisible = false;
    g_settings.windowRectKnown = false;
    StartWindow();
    ASSERT_FALSE(IsWindowVisible(g_mainWindow));
    g_settings.windowRectKnown = false;
    Hotkey();
    PumpFor(50);
    ASSERT_TRUE(IsWindowVisible(g_mainWindow));
    const RECT r = WindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2) << Describe(r);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2) << Describe(r);
}

// A minimised window goes to the tray, and one the platform shows minimised
// stays a button: the hotkey brings either back, restored, rather than
// hiding it.
TEST_F(TrayVisibility, TheHotkeyRestoresAMinimisedWindowWhereItWas) {
    StartAt(place_);
    struct Case {
        const char* name;
        bool shownMinimised;  // still on the screen as a minimised window
    };
    for (const Case& c : {Case{"minimised into the tray", false}, Case{"shown minimised", true}}) {
        SCOPED_TRACE(c.name);
        ShowWindow(g_mainWindow, SW_MINIMIZE);
        PumpFor(50);
        if (c.shownMinimised) ShowWindow(g_mainWindow, SW_SHOWMINNOACTIVE);
        ASSERT_TRUE(IsIconic(g_mainWindow));
        ASSERT_EQ(IsWindowVisible(g_mainWindow) != FALSE, c.shownMinimised);
        Hotkey();
        PumpFor(50);
        EXPECT_TRUE(IsWindowVisible(g_mainWindow));
        EXPECT_FALSE(IsIconic(g_mainWindow));
        EXPECT_TRUE(SameRect(WindowRect(), place_)) << Describe(WindowRect());
    }
}

// "Exit" chosen in the tray icon's menu, with the keys a user would press:
// the window ends, and what the catalogue and the settings held reaches
// their files.
TEST_F(TrayVisibility, ExitInTheTrayMenuSavesTheCatalogueAndTheSettings) {
    StartWindow();
    const std::wstring url = L"https://not-saved-yet.example/";
    ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    ASSERT_EQ(StoredUrlCount(dbPath_, url), 0);
    g_settings.zebraColumns = !g_settings.zebraColumns;
    const int zebraColumns = g_settings.zebraColumns ? 1 : 0;

    static bool chosen = false;
    chosen = false;
    // Inside the menu's own loop: once it shows, its "E&xit" is chosen by
    // its access key.
    auto chooseExit = [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (!menu || !IsWindowVisible(menu)) return;
        KillTimer(nullptr, timer);
        INPUT keys[2] = {};
        for (int i = 0; i < 2; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = 'X';
            keys[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(2, keys, sizeof(INPUT));
        chosen = true;
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, chooseExit);
    HWND window = g_mainWindow;
    SendMessageW(window, WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(chosen) << "the tray menu did not show";
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "Exit did not end the window";
    EXPECT_EQ(StoredUrlCount(dbPath_, url), 1);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"General", L"ZebraColumns", -1, SettingsFilePath().c_str())),
              zebraColumns);
}

TEST(TrayMenu, OffersRestoreQuickAddOptionsAboutAndExit) {
    HMENU menu = BuildTrayMenu();
    ASSERT_NE(menu, nullptr);
    struct Item {
        UINT id;
        std::wstring text;
    };
    const std::vector<Item> expected = {{IDM_TRAY_RESTORE, L"&Restore"},  {IDM_QUICK_ADD, L"Quick &Add URL..."},
                                        {IDM_TRAY_OPTIONS, L"&Options..."}, {IDM_TRAY_ABOUT, L"&About"},
                                        {0, L""},                          {IDM_EXIT, L"E&xit"}};
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        wchar_t text[64] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_EQ(text, expected[i].text);
        if (expected[i].id)
            EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(i)), expected[i].id);
        else
            EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR);
    }
    DestroyMenu(menu);
}
