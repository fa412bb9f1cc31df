// Start-up with 100,000 URLs that have no titles yet, served by the local web
// stand-in (scripts/bench-web.sh starts it): every URL's page and every host's
// icon is wanted at once. Measured while the downloads run: how many threads
// the process has, how long the window keeps a message waiting, and how often
// the favicon service is asked per host. The baseline is the same start with
// downloads off, in the same process.
// With --after-chromium-import, the window starts empty and imports a Chromium
// file of URLS bookmarks on the stand-in instead; the longest wait is
// measured from the import's end while the icons arrive.
// Usage: vantrelix_web_bench [URLS] [HOSTS] [SECONDS] [--after-chromium-import]
#include <windows.h>
#include <tlhelp32.h>
#include <gdiplus.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainWindow.h"
#include "formats/ChromiumImport.h"
#include "formats/Utf8TextFile.h"
#include "model/AppState.h"
#include "net/FaviconFetch.h"
#include "net/HttpClient.h"
#include "net/WebWorkers.h"
#include "grid/GridState.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "storage/StoredRows.h"
#include "ui/FaviconImages.h"

namespace {

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * c.QuadPart / f.QuadPart;
}

std::wstring Env(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    return v ? v : L"";
}

// With VANTRELIX_BENCH_PROFILE set, the slowest dispatches of the pump are
// kept, to show which message held the window (a timer's procedure address
// names it: look it up with nm).
struct SlowDispatch {
    double atMs;
    double tookMs;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<SlowDispatch> g_slowDispatches;
bool g_profile = false;
double g_profileOrigin = 0;

// The longest one message took in the pump, whoever profiles: the part of a
// wait that the program's own handling caused, where the rest is the time the
// thread waited for a core.
double g_longestDispatchMs = 0;

void NoteDispatch(double startMs, double tookMs, const MSG& msg) {
    if (tookMs > g_longestDispatchMs) g_longestDispatchMs = tookMs;
    if (!g_profile || tookMs < 20) return;
    g_slowDispatches.push_back({startMs - g_profileOrigin, tookMs, msg.message, msg.wParam, msg.lParam});
}

void PrintSlowDispatches() {
    if (!g_profile) return;
    std::sort(g_slowDispatches.begin(), g_slowDispatches.end(),
              [](const SlowDispatch& a, const SlowDispatch& b) { return a.tookMs > b.tookMs; });
    printf("slowest dispatches (of %zu over 20 ms):\n", g_slowDispatches.size());
    for (size_t i = 0; i < g_slowDispatches.size() && i < 25; ++i) {
        const SlowDispatch& d = g_slowDispatches[i];
        printf("  at %8.0f ms took %6.1f ms message 0x%04x wParam 0x%llx lParam 0x%llx\n", d.atMs, d.tookMs,
               d.message, static_cast<unsigned long long>(d.wParam), static_cast<unsigned long long>(d.lParam));
    }
    g_slowDispatches.clear();
}

void Pump(DWORD ms, const std::function<bool()>& done = nullptr) {
    const double end = NowMs() + ms;
    while (NowMs() < end && !(done && done())) {
        MSG msg;
        for (;;) {
            const double peekStart = NowMs();
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
            const double start = NowMs();
            if (start - peekStart >= 20) NoteDispatch(peekStart, start - peekStart, MSG{nullptr, 0xFFFF, 0, 0, 0, {}});
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            NoteDispatch(start, NowMs() - start, msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

int ThreadCount() {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int n = 0;
    const DWORD self = GetCurrentProcessId();
    for (BOOL ok = Thread32First(snap, &entry); ok; ok = Thread32Next(snap, &entry))
        if (entry.th32OwnerProcessID == self) ++n;
    CloseHandle(snap);
    return n;
}

// URLs spread over HOSTS hosts; the user part of each address makes a host
// of its own for the icon cache while every request still reaches the
// stand-in on 127.0.0.1.
bool WriteCatalogue(const std::wstring& path, const std::wstring& server, int urls, int hosts) {
    DeleteFileW(path.c_str());
    g_settings.customDatabasePath = path;
    sqlite3* db = OpenDatabase();
    if (!db) return false;
    sqlite3_exec(db, "BEGIN; INSERT INTO groups (name, sort_order) VALUES ('Uncategorized', 0);", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urls (group_id, url, created, sort_order) VALUES (1, ?, '2026-12-11 10:00:00', ?);",
                       -1, &insert, nullptr);
    for (int i = 0; i < urls; ++i) {
        std::wstring url = L"http://bench-" + std::to_wstring(i % hosts) + L"@" + server + L"/host/" + std::to_wstring(i);
        sqlite3_bind_text16(insert, 1, url.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

struct Measure {
    double startMs = 0;
    double longestWaitMs = 0;
    double longestDispatchMs = 0;
    int pings = 0, pingsOver50 = 0, pingsOver100 = 0;
    double medianishWaitMs = 0;
    int maxThreads = 0;
    size_t titles = 0;
    size_t icons = 0;
    double allIconsMs = -1;
    double allTitlesMs = -1;
};

// Sends WM_NULL to the window from another thread every 20 ms, as the system
// and other programs do, and keeps the longest time one waited for an answer
// and the most threads the process had meanwhile.
class WindowPinger {
   public:
    explicit WindowPinger(HWND window)
        : thread_([this, window] {
              while (!stop_) {
                  const double s = NowMs();
                  DWORD_PTR r;
                  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &r);
                  const double d = NowMs() - s;
                  if (d > longest_) longest_ = d;
                  ++pings_;
                  if (d > 50) ++over50_;
                  if (d > 100) ++over100_;
                  if (g_profile && d >= 50) printf("  ping at %8.0f ms waited %6.1f ms\n", s - g_profileOrigin, d);
                  threads_ = std::max(threads_.load(), ThreadCount());
                  Sleep(20);
              }
              done_ = true;
          }) {}
    // The window keeps answering until the pinger has stopped: a ping that
    // came in during the pump's last wait, answered by nobody while this
    // thread sat in join(), would wait out its 20 s and be taken for a hang.
    void Stop() {
        stop_ = true;
        Pump(30000, [this] { return done_.load(); });
        thread_.join();
    }
    double LongestWaitMs() const { return longest_; }
    int Pings() const { return pings_; }
    int PingsOver(int ms) const { return ms == 100 ? over100_.load() : over50_.load(); }
    int MostThreads() const { return threads_; }

   private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<double> longest_{0};
    std::atomic<int> pings_{0}, over50_{0}, over100_{0};
    std::atomic<int> threads_{0};
    std::thread thread_;
};

// Stops the pinger, takes its figures and the catalogue's into `m`, and
// closes the window.
void FinishRun(WindowPinger& pinger, Measure& m) {
    pinger.Stop();
    m.longestWaitMs = pinger.LongestWaitMs();
    m.longestDispatchMs = g_longestDispatchMs;
    m.pings = pinger.Pings();
    m.pingsOver50 = pinger.PingsOver(50);
    m.pingsOver100 = pinger.PingsOver(100);
    m.maxThreads = pinger.MostThreads();
    m.titles = EditCatalogue().titles.size();
    m.icons = g_faviconIndex.size();
    HWND w = g_mainWindow;
    ForgetFetchesInFlight();
    SendMessageW(w, WM_CLOSE, 0, 0);
    Pump(60000, [&] { return !IsWindow(w); });
}

// The state a new process starts with, on the file `work`, with downloads
// from the stand-in or none. What the previous run left describes a file
// that has since been replaced.
void StartAsANewProcess(const std::wstring& work, const std::wstring& server, bool downloads) {
    EditCatalogue() = AppState{};
    g_grid = GridState{};
    g_storedRows = StoredRows{};
    g_settings = Settings{};
    g_settings.checkForUpdates = false;
    g_settings.customDatabasePath = work;
    g_settings.fetchPageTitles = downloads;
    g_settings.faviconService = downloads ? L"http://" + server : L"";
    ForgetFaviconIndex();
}

// Pings the window from another thread as the system and other programs do,
// and notes the longest time a message waited for an answer.
Measure Run(const std::wstring& master, const std::wstring& work, bool downloads, const std::wstring& server,
            int hosts, DWORD seconds) {
    Measure m;
    CopyFileW(master.c_str(), work.c_str(), FALSE);
    StartAsANewProcess(work, server, downloads);
    const double t0 = NowMs();
    if (!InitInstance(GetModuleHandleW(nullptr))) return m;
    m.startMs = NowMs() - t0;
    g_profileOrigin = NowMs();
    g_longestDispatchMs = 0;
    WindowPinger pinger(g_mainWindow);
    const double p0 = NowMs();
    double allTitlesMs = -1;
    Pump(seconds * 1000, [&] {
        if (m.allIconsMs < 0 && g_faviconIndex.size() >= static_cast<size_t>(hosts)) m.allIconsMs = NowMs() - p0;
        if (allTitlesMs < 0 && downloads && TitlesInFlight() == 0) allTitlesMs = NowMs() - p0;
        return false;
    });
    m.allTitlesMs = allTitlesMs;
    FinishRun(pinger, m);
    PrintSlowDispatches();
    return m;
}

// A Chromium "Bookmarks" file of URLS bookmarks in 500 folders, members in
// Chromium's order, every address on the stand-in as in WriteCatalogue.
std::wstring ChromiumFile(const std::wstring& server, int urls, int hosts) {
    constexpr int kFolders = 500;
    std::wstring out = L"{\"roots\": {\"bookmark_bar\": {\"children\": [";
    int n = 0;
    for (int f = 0; f < kFolders; ++f) {
        out += f ? L", {\"children\": [" : L"{\"children\": [";
        const int inFolder = urls / kFolders + (f < urls % kFolders ? 1 : 0);
        for (int b = 0; b < inFolder; ++b, ++n) {
            if (b) out += L", ";
            out += L"{\"date_added\": \"13300000000000000\", \"name\": \"Page " + std::to_wstring(n) +
                   L"\", \"type\": \"url\", \"url\": \"http://bench-" + std::to_wstring(n % hosts) + L"@" +
                   server + L"/host/" + std::to_wstring(n) + L"\"}";
        }
        out += L"], \"name\": \"Folder " + std::to_wstring(f) + L"\", \"type\": \"folder\"}";
    }
    return out + L"], \"name\": \"Bookmarks bar\", \"type\": \"folder\"}}, \"version\": 1}";
}

// The window starts empty and imports the Chromium file; then its icons
// arrive. The import itself holds the window (that is its own figure); the
// pings start when it returns, so the longest wait is the one the downloads
// cause afterwards.
Measure RunAfterImport(const std::wstring& work, const std::wstring& bookmarks, const std::wstring& server,
                       int hosts, DWORD seconds, double& importMs, int& imported) {
    Measure m;
    DeleteFileW(work.c_str());
    StartAsANewProcess(work, server, true);
    const double t0 = NowMs();
    if (!InitInstance(GetModuleHandleW(nullptr))) return m;
    m.startMs = NowMs() - t0;
    Pump(500);
    const double i0 = NowMs();
    const ChromiumImportOutcome outcome = ImportChromiumBookmarksFile(bookmarks);
    importMs = NowMs() - i0;
    imported = outcome.result == ChromiumImportResult::Imported ? outcome.counts.urlsAdded : -1;
    g_longestDispatchMs = 0;
    WindowPinger pinger(g_mainWindow);
    const double p0 = NowMs();
    Pump(seconds * 1000, [&] {
        if (m.allIconsMs < 0 && g_faviconIndex.size() >= static_cast<size_t>(hosts)) m.allIconsMs = NowMs() - p0;
        return false;
    });
    FinishRun(pinger, m);
    return m;
}

int MainAfterImport(const std::wstring& server, int urls, int hosts, DWORD seconds, const std::wstring& temp) {
    const std::wstring bookmarks = temp + L"vantrelix-web-bench-Bookmarks";
    const std::wstring work = temp + L"vantrelix-web-bench-import.db";
    WriteUtf8TextFile(bookmarks, ChromiumFile(server, urls, hosts));
    printf("Chromium import of %d bookmarks in 500 folders on %d hosts, then %lu s of downloads\n", urls, hosts,
           seconds);
    fflush(stdout);
    double importMs = 0;
    int imported = 0;
    const Measure m = RunAfterImport(work, bookmarks, server, hosts, seconds, importMs, imported);
    HttpBytes counts = HttpGet(L"http://" + server + L"/_counts?prefix=favicon:bench-", 256);
    printf("| measurement | value |\n|---|---|\n");
    printf("| import (read, walk, filing, refresh, save) | %.0f ms, %d URLs |\n", importMs, imported);
    printf("| longest message wait while the downloads run | %.1f ms |\n", m.longestWaitMs);
    printf("| pings answered after 50 ms, after 100 ms | %d, %d of %d |\n", m.pingsOver50, m.pingsOver100, m.pings);
    printf("| longest one message took in the window's loop | %.1f ms |\n", m.longestDispatchMs);
    printf("| most threads in the process | %d |\n", m.maxThreads);
    printf("| hosts with an icon entry after %lu s | %zu (all %d after %.0f ms) |\n", seconds, m.icons, hosts,
           m.allIconsMs);
    printf("| favicon service: hosts asked, requests, most per host | %s |\n", counts.c_str());
    DeleteFileW(bookmarks.c_str());
    DeleteFileW(work.c_str());
    DeleteFileW(SettingsFilePath().c_str());
    return imported == urls ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int urls = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int hosts = argc > 2 ? std::atoi(argv[2]) : 1000;
    const DWORD seconds = argc > 3 ? std::atoi(argv[3]) : 30;
    const std::wstring server = Env(L"VANTRELIX_TEST_HTTP");
    g_profile = !Env(L"VANTRELIX_BENCH_PROFILE").empty();
    if (server.empty()) {
        fprintf(stderr, "run through scripts/bench-web.sh (it starts the local web stand-in)\n");
        return 2;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    LoadWindowNames(instance);
    MyRegisterClass(instance);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    if (argc > 4 && std::string(argv[4]) == "--after-chromium-import") {
        const int status = MainAfterImport(server, urls, hosts, seconds, temp);
        Gdiplus::GdiplusShutdown(gdiplus);
        return status;
    }
    const std::wstring master = std::wstring(temp) + L"vantrelix-web-bench.db";
    const std::wstring work = std::wstring(temp) + L"vantrelix-web-bench-work.db";
    if (!WriteCatalogue(master, server, urls, hosts)) return 1;
    printf("%d URLs without titles on %d hosts, %lu s of downloads each run\n", urls, hosts, seconds);
    fflush(stdout);

    const Measure base = Run(master, work, false, server, hosts, seconds < 10 ? seconds : 10);
    const Measure web = Run(master, work, true, server, hosts, seconds);

    HttpBytes counts = HttpGet(L"http://" + server + L"/_counts?prefix=favicon:bench-", 256);
    printf("| measurement | downloads off (baseline) | downloads on |\n|---|---|---|\n");
    printf("| start-up (InitInstance, load) | %.0f ms | %.0f ms |\n", base.startMs, web.startMs);
    printf("| longest message wait after start-up | %.1f ms | %.1f ms |\n", base.longestWaitMs, web.longestWaitMs);
    printf("| pings answered after 50 ms, after 100 ms | %d, %d of %d | %d, %d of %d |\n", base.pingsOver50,
           base.pingsOver100, base.pings, web.pingsOver50, web.pingsOver100, web.pings);
    printf("| longest one message took in the window's loop | %.1f ms | %.1f ms |\n", base.longestDispatchMs,
           web.longestDispatchMs);
    printf("| most threads in the process | %d | %d (web workers: %d, bound %d) |\n", base.maxThreads,
           web.maxThreads, WebWorkerThreads(), kWebWorkerCount);
    printf("| titles in the catalogue after %lu s | %zu | %zu (all after %.0f ms) |\n", seconds, base.titles,
           web.titles, web.allTitlesMs);
    printf("| hosts with an icon entry | %zu | %zu (all %d after %.0f ms) |\n", base.icons, web.icons, hosts,
           web.allIconsMs);
    printf("| favicon service: hosts asked, requests, most per host | | %s |\n", counts.c_str());
    DeleteFileW(master.c_str());
    DeleteFileW(work.c_str());
    DeleteFileW(SettingsFilePath().c_str());
    Gdiplus::GdiplusShutdown(gdiplus);
    return 0;
}
