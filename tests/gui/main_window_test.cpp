/*
 * Tests the main window's start-up and life cycle: its caption, tray icon, default group and
 * always-on-top style, where it is placed, how it hides and shows, what closing saves, and how a
 * failed start ends. Each test sets `g_settings` or the database file first and then calls the
 * fixture's `StartWindow`, so the settings in force when the window is created decide what the
 * test sees. Visibility and placement checks pump messages after each step, because the window
 * records moves and hides only while it handles its messages. `EditCatalogue()` is reset and
 * reloaded where a test must show that data reached the disk.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "app/Tray.h"
#include "capture/ClipboardCapture.h"
#include "storage/Database.h"
#include "url_text_support.h"

TEST_F(MainWindowTest, StartsWithCaptionTrayAndDefaultGroup) {
    StartWindow();
    wchar_t caption[512];
    GetWindowTextW(g_mainWindow, caption, 512);
    // The path is shown whole when it fits, else shortened around an ellipsis.
    const std::wstring prefix = L"Vantrelix v1.3.5 - ", shown = std::wstring(caption).substr(prefix.size());
    EXPECT_EQ(std::wstring(caption).rfind(prefix, 0), 0u);
    if (shown != dbPath_) {
        EXPECT_NE(shown.find(L"..."), std::wstring::npos);
        EXPECT_EQ(shown.substr(shown.size() - 13), L"\\catalogue.db");
    }
    EXPECT_TRUE(IsWindowVisible(g_mainWindow));
    EXPECT_TRUE(TrayIconPresent());
    ASSERT_EQ(EditCatalogue().groups.size(), 1u);
    EXPECT_EQ(EditCatalogue().groups[0].name, L"Uncategorized");
    // The window is topmost with the settings the fixture starts with.
    EXPECT_EQ(GetWindowLongW(g_mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    // The database was created on the first load.
    EXPECT_NE(GetFileAttributesW(dbPath_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, DefaultPlacementIsCentredInTheWorkArea) {
    StartWindow();
    RECT r, work;
    GetWindowRect(g_mainWindow, &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT client;
    GetClientRect(g_mainWindow, &client);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 400);
    // A tolerance of 1 pixel allows for rounding when the centres are halved.
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

TEST_F(MainWindowTest, OpensAtTheRecordedRectangleAndTracksMoves) {
    // The rectangle is 640 by 480. With `alwaysOnTop` off, the window must not be topmost.
    g_settings.windowRect = RECT{100, 80, 740, 560};
    g_settings.windowRectKnown = true;
    g_settings.alwaysOnTop = false;
    StartWindow();
    RECT r;
    GetWindowRect(g_mainWindow, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(GetWindowLongW(g_mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    SetWindowPos(g_mainWindow, nullptr, 150, 120, 700, 500, SWP_NOZORDER);
    // The window records a move only while it handles its messages, so the settings are read after
    // this pump. The new right edge is 150 + 700 = 850.
    PumpFor(100);
    EXPECT_EQ(g_settings.windowRect.left, 150);
    EXPECT_EQ(g_settings.windowRect.right, 850);
}

TEST_F(MainWindowTest, StartsHiddenWhenAskedAndHotkeyTogglesVisibility) {
    g_settings.startVisible = false;
    StartWindow();
    EXPECT_FALSE(IsWindowVisible(g_mainWindow));
    SendMessageW(g_mainWindow, WM_HOTKEY, HOTKEY_SHOW_HIDE, 0);
    PumpFor(100);
    EXPECT_TRUE(IsWindowVisible(g_mainWindow));
    // Shown centred on the primary screen: no rectangle was ever recorded.
    RECT r;
    GetWindowRect(g_mainWindow, &r);
    // It is centred on the primary screen because no rectangle had been recorded before it was
    // shown.
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    SendMessageW(g_mainWindow, WM_HOTKEY, HOTKEY_SHOW_HIDE, 0);
    EXPECT_FALSE(IsWindowVisible(g_mainWindow));
    // Hiding the window records its rectangle.
    EXPECT_TRUE(g_settings.windowRectKnown);
    // A hotkey with any other id leaves the window hidden.
    SendMessageW(g_mainWindow, WM_HOTKEY, 7, 0);  // some other hotkey id
    EXPECT_FALSE(IsWindowVisible(g_mainWindow));
}

TEST_F(MainWindowTest, MinimisingHidesToTrayAndDoubleClickBringsItBack) {
    StartWindow();
    RECT before;
    GetWindowRect(g_mainWindow, &before);
    ShowWindow(g_mainWindow, SW_MINIMIZE);
    PumpFor(100);
    EXPECT_FALSE(IsWindowVisible(g_mainWindow));
    // The tray message carries the mouse event in lParam. A double-click must restore the window,
    // not just show it.
    SendMessageW(g_mainWindow, WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
    PumpFor(100);
    EXPECT_TRUE(IsWindowVisible(g_mainWindow));
    EXPECT_FALSE(IsIconic(g_mainWindow));
    RECT after;
    GetWindowRect(g_mainWindow, &after);
    // The restored window is at the same position it had before it was minimised.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(MainWindowTest, ClosingSavesCatalogueAndSettingsAndRemovesTheIcon) {
    StartWindow();
    AddUrlToGroup(DefaultGroupId(), L"https://kept.example");
    CloseWindow();
    EXPECT_EQ(g_mainWindow, nullptr);
    EXPECT_FALSE(TrayIconPresent());
    EditCatalogue() = AppState{};
    // Called again after the reset and before the load, as the fixture's start does.
    DefaultGroupId();
    LoadCatalogue();
    EXPECT_EQ(EditCatalogue().allUrls.count(L"https://kept.example"), 1u);
    // A settings file the program creates is UTF-16 with a byte-order mark.
    std::string ini = FileBytes(SettingsFilePath());
    // The settings file's bytes are read as UTF-16 units. The first unit must be the byte-order
    // mark, followed directly by the [General] section.
    std::wstring text(reinterpret_cast<const wchar_t*>(ini.data()), ini.size() / 2);
    EXPECT_EQ(text.find(L"\xFEFF[General]"), 0u);
    EXPECT_NE(text.find(L"[Window]\r\nValid=1"), std::wstring::npos);
}

TEST_F(MainWindowTest, NotADatabaseFileIsLeftUntouched) {
    const std::string junk = "this is a text file, not a database\n";
    {
        // Overwrites the database path with plain text before start-up, so the load meets a file
        // that is not a database.
        HANDLE f = CreateFileW(dbPath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written;
        WriteFile(f, junk.data(), (DWORD)junk.size(), &written, nullptr);
        CloseHandle(f);
    }
    StartWindow();
    ASSERT_EQ(EditCatalogue().groups.size(), 1u);
    EXPECT_EQ(EditCatalogue().groups[0].name, L"Uncategorized");
    ASSERT_TRUE(SetClipboardText(nullptr, L"https://new.example"));
    // The capture really happened (and would have saved) before the file is
    // looked at.
    ASSERT_TRUE(PumpUntil([] { return EditCatalogue().allUrls.count(L"https://new.example") == 1; }));
    CloseWindow();
    // Closing must leave the file byte for byte as it was written.
    EXPECT_EQ(FileBytes(dbPath_), junk);
}

TEST_F(MainWindowTest, AStartThatCannotRegisterItsWindowClassEndsWithAFailureCode) {
    // The fixture has registered the class already, so the program's own
    // registration fails as it would on a broken system.
    EXPECT_EQ(RunVantrelix(GetModuleHandleW(nullptr)), kExitStartFailed);
    // Also checks that the failure code is not the value 0.
    EXPECT_NE(kExitStartFailed, 0);
    EXPECT_EQ(g_mainWindow, nullptr);
}
