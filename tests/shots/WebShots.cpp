// Screenshots of the grid once titles, favicons and verdicts have arrived
// from the local web stand-in, in the light and the dark theme
// (scripts/web-shots.sh starts the stand-in).
// Usage: vantrelix_web_shots OUTPUT_FOLDER
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "app/MainWindow.h"
#include "grid/GridState.h"
#include "model/AppState.h"
#include "net/FaviconFetch.h"
#include "net/ValidationRuns.h"
#include "settings/Settings.h"
#include "ui/DarkTheme.h"

namespace {

// Runs the thread's message loop for up to ms milliseconds, returning early once done (when given)
// reports true; between batches it waits at most 10 ms for new input, so the loop neither spins
// nor oversleeps a deadline.
void Pump(DWORD ms, bool (*done)() = nullptr) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end && !(done && done())) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A posted quit is swallowed rather than ending the pump, so every screenshot is still
            // taken afterwards.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The point at which no title or favicon fetch and no validation run is left, which lets the first
// wait end long before its 30-second cap.
bool Settled() { return TitlesInFlight() == 0 && HostsInFlight() == 0 && !ValidationRunning(); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* server = _wgetenv(L"VANTRELIX_TEST_HTTP");
    if (argc < 2 || !server) {
        fwprintf(stderr, L"usage: vantrelix_web_shots OUTPUT_FOLDER (under tests/servers/with-web-servers.sh)\n");
        return 2;
    }
    const std::wstring out = argv[1];
    const std::wstring port = std::wstring(server).substr(std::wstring(server).find(L':'));
    CreateDirectoryW(out.c_str(), nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Settings start from defaults so the shots do not depend on the machine's own. The database
    // is a new temporary file named after the tick count, and the window rectangle is fixed so
    // every image has the same size.
    g_settings = Settings{};
    g_settings.checkForUpdates = false;
    g_settings.hotkeyKey = 0;
    g_settings.faviconService = L"http://" + std::wstring(server);
    g_settings.customDatabasePath = std::wstring(temp) + L"vantrelix-web-shots-" + std::to_wstring(GetTickCount64()) + L".db";
    g_settings.windowRect = RECT{40, 30, 1240, 530};
    g_settings.windowRectKnown = true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    LoadWindowNames(instance);
    // Window names and the class must exist before the main window is created; the URLs below are
    // filed into that window's catalogue.
    if (!MyRegisterClass(instance) || !InitInstance(instance)) return 1;

    // Two hosts with icons of their own (the stand-in answers both names),
    // pages with titles in three encodings, and one that is missing.
    const std::vector<std::wstring> urls = {
        L"http://127.0.0.1" + port + L"/title/utf8",     L"http://127.0.0.1" + port + L"/title/latin1",
        L"http://localhost" + port + L"/title/entities", L"http://localhost" + port + L"/page",
        L"http://127.0.0.1" + port + L"/redirect",       L"http://localhost" + port + L"/missing",
        L"http://icons.test/no-such-host",
    };
    for (const auto& url : urls) AddUrlToGroup(DefaultGroupId(), url);
    ValidateInBackground(urls);
    // Waits until everything has arrived, then folds the fetched results into the catalogue and
    // rebuilds the grid; the following half-second pump lets the repaint happen before the
    // capture.
    Pump(30000, Settled);
    ApplyFetchResults();
    RefreshGridWithColumns();
    Pump(500);
    SaveWindowArea(g_mainWindow, out + L"\\web-grid-light.png");
    g_settings.darkMode = true;
    // Switching the theme needs the window restyled and the grid redrawn before the second shot.
    ApplyDarkMode(g_mainWindow);
    RefreshGrid();
    Pump(500);
    SaveWindowArea(g_mainWindow, out + L"\\web-grid-dark.png");

    // A long validation under way: its progress leads the status bar.
    g_settings.darkMode = false;
    ApplyDarkMode(g_mainWindow);
    std::vector<std::wstring> slow;
    // With 300 URLs that each take 300 ms, the run is still under way after 2.5 s, so its progress
    // is on screen when the shot is taken; the run is then cancelled before teardown.
    for (int i = 0; i < 300; ++i) slow.push_back(L"http://127.0.0.1" + port + L"/slow?ms=300&i=" + std::to_wstring(i));
    for (const auto& url : slow) AddUrlToGroup(DefaultGroupId(), url);
    ValidateInBackground(slow);
    Pump(2500);
    SaveWindowArea(g_mainWindow, out + L"\\web-validating-progress.png");
    CancelValidation();

    DestroyWindow(g_mainWindow);
    // The pump lets the destroy messages be handled before the temporary database and settings
    // file are deleted.
    Pump(500);
    DeleteFileW(g_settings.customDatabasePath.c_str());
    DeleteFileW(SettingsFilePath().c_str());
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
