/*
 * Provides the helpers every measurement shares: a millisecond clock, a median that skips failed
 * runs, a scratch folder per process, and flushed fresh copies of catalogue files. It also resets
 * the global catalogue, grid and settings to an offline default before each run, and offers a
 * read-only counting connection and a message pump for window runs. Each measurement produces
 * BenchResult rows, and PrintResultTable formats them through FormatMs. A ratio column appears
 * only when a row has a positive baseline.
 */
#include "BenchSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "grid/GridState.h"
#include "model/AppState.h"
#include "model/TextUtil.h"
#include "settings/Settings.h"

// The cut-off is strictly above 10,000. With the defaults, 10,000 URLs get 7 runs and 100,000 get
// 5.
int RunsFor(const BenchOptions& options, int size) { return size > 10000 ? options.largeRuns : options.runs; }

double NowMs() {
    // The frequency is read once, on the first call, and reused for every later call.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Converts counter ticks to milliseconds. For example, a frequency of 10,000,000 and a count
    // of 25,000,000 give 2500 ms.
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> samples) {
    // A failed run gives no figure (NAN): it is left out, and sorting stays defined.
    std::erase_if(samples, [](double sample) { return std::isnan(sample); });
    if (samples.empty()) return NAN;
    std::sort(samples.begin(), samples.end());
    // Four samples [1,2,3,9] give mid 2 and an even size, so the result is (2+3)/2 = 2.5. Three
    // samples give the middle one.
    size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

std::wstring MakeScratchFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id in the name keeps two benchmark processes that run at the same time out of
    // each other's folders.
    std::wstring folder = std::wstring(base) + L"vantrelix-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void RemoveScratchFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    // Only the entries directly inside the folder are deleted. RemoveDirectoryW then succeeds only
    // if that left the folder empty.
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

bool CopyFresh(const std::wstring& from, const std::wstring& to) {
    DeleteFileW(to.c_str());
    // A journal left beside the target would be replayed into the fresh copy.
    DeleteFileW((to + L"-journal").c_str());
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return false;
    // On the disk before the run: a user's catalogue was not written a moment
    // ago, and the copy's write-back would otherwise share the run's time.
    HANDLE copy = CreateFileW(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (copy == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(copy) != 0;
    CloseHandle(copy);
    return flushed;
}

// Every global is replaced with its default-constructed value before the offline overrides are
// applied, so nothing from the previous run carries over.
void ResetProcessState(const std::wstring& dbPath) {
    EditCatalogue() = AppState{};
    g_grid = GridState{};
    g_settings = Settings{};
    g_settings.fetchPageTitles = false;  // offline: nothing is downloaded
    g_settings.faviconService.clear();
    // Nothing in a benchmark may reach the network.
    g_settings.checkForUpdates = false;
    g_settings.validateOnCapture = false;
    g_settings.customDatabasePath = dbPath;
}

void ApplyProgramConnectionSettings(sqlite3* db) {
    // A negative cache_size is in KiB, so -65536 means 64 MiB of page cache. temp_store MEMORY
    // keeps temporary tables and indices in RAM instead of files.
    sqlite3_exec(db, "PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY;", nullptr, nullptr, nullptr);
}

// Returns -1 when the open, the prepare or the step yields no row, a value that no real count can
// equal. A parameter is bound only when bindText is non-empty.
long long CountRows(const std::wstring& dbPath, const char* sql, const std::wstring& bindText) {
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(Utf8FromWide(dbPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            if (!bindText.empty()) {
                std::string utf8 = Utf8FromWide(bindText);
                sqlite3_bind_text(stmt, 1, utf8.c_str(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

// The unsigned subtraction of tick counts stays correct across a GetTickCount wrap. Between
// checks, the wait lasts at most 10 ms, or less if a message arrives, so done is polled at least
// about every 10 ms.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The main window posts a quit when it closes; the benchmark
            // carries on with its next window.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Since done never holds, this always pumps for the whole time and the false result is ignored.
void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

std::string FormatMs(double ms) {
    if (std::isnan(ms)) return "-";
    char buf[32];
    // Precision drops as the value grows: 3.14159 prints as "3.142", 123.45 as "123.5" and 2500.4
    // as "2500".
    if (ms < 10)
        snprintf(buf, sizeof buf, "%.3f", ms);
    else if (ms < 1000)
        snprintf(buf, sizeof buf, "%.1f", ms);
    else
        snprintf(buf, sizeof buf, "%.0f", ms);
    return buf;
}

void PrintResultTable(const std::vector<BenchResult>& results) {
    printf("\n%-34s %8s %5s %12s %12s %8s  %s\n", "benchmark", "urls", "runs", "median ms", "baseline ms", "ratio",
           "note");
    for (const BenchResult& r : results) {
        std::string ratio = "-";
        // For example, a median of 30 against a baseline of 12 prints "2.50". A missing or zero
        // baseline prints "-".
        if (!std::isnan(r.baseline) && r.baseline > 0) {
            char buf[32];
            snprintf(buf, sizeof buf, "%.2f", r.median / r.baseline);
            ratio = buf;
        }
        printf("%-34s %8d %5d %12s %12s %8s  %s\n", r.name.c_str(), r.size, r.runs, FormatMs(r.median).c_str(),
               FormatMs(r.baseline).c_str(), ratio.c_str(), r.note.c_str());
    }
    fflush(stdout);
}
