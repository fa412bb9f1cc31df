// Start-up and capture through the real main window, the way the program runs
// them: InitInstance loads the catalogue, a clipboard change reaches the window
// procedure as WM_CLIPBOARDUPDATE and returns after the save has committed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Benchmarks.h"
#include "app/MainWindow.h"
#include "capture/ClipboardCapture.h"
#include "model/AppState.h"
#include "storage/Database.h"

void PrepareMainWindowClass() {
    static bool registered = false;
    if (registered) return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    LoadWindowNames(instance);
    registered = MyRegisterClass(instance) != 0;
}

bool StartMainWindow() { return InitInstance(GetModuleHandleW(nullptr)) && g_mainWindow; }

// As the user closes it: the window saves catalogue and settings on the way out.
void CloseMainWindow() {
    HWND window = g_mainWindow;
    if (!window) return;
    SendMessageW(window, WM_CLOSE, 0, 0);
    PumpUntil([&] { return !IsWindow(window); }, 120000);
}

namespace {

// One start from nothing on a fresh copy of the catalogue of `size`: the
// load alone, or the whole start of the main window around it (left open).
// Its milliseconds, NAN when it did not take in every URL.
double TimeOneStart(const BenchFiles& files, int size, bool withWindow) {
    if (!CopyFresh(files.ForSize(size), files.Work())) return NAN;
    ResetProcessState(files.Work());
    const double start = NowMs();
    bool started = true;
    if (withWindow) {
        started = StartMainWindow();
    } else {
        DefaultGroupId();
        LoadCatalogue();
    }
    const double elapsed = NowMs() - start;
    return started && g_app.allUrls.size() == size_t(size) ? elapsed : NAN;
}

// The in-memory part alone, and the whole start of the main window around it.
void MeasureStartup(const BenchFiles& files, int size, int runs, bool withWindow, double& load, double& window) {
    std::vector<double> loads, windows;
    for (int run = 0; run < runs; ++run) {
        loads.push_back(TimeOneStart(files, size, false));
        if (!withWindow) continue;
        windows.push_back(TimeOneStart(files, size, true));
        if (std::isnan(windows.back())) printf("warning: window start at %d failed\n", size);
        CloseMainWindow();
    }
    load = Median(loads);
    window = withWindow ? Median(windows) : NAN;
    printf("start-up %d: load %s ms, InitInstance %s ms\n", size, FormatMs(load).c_str(), FormatMs(window).c_str());
    fflush(stdout);
}

std::string Linearity(double t0, double t10k, double t100k) {
    char buf[96];
    double ratio = (t100k - t0) / (t10k - t0);
    snprintf(buf, sizeof buf, "(t100k-t0)/(t10k-t0) = %.2f, goal <= 15: %s", ratio, ratio <= 15 ? "holds" : "FAILS");
    return buf;
}

}  // namespace

void BenchStartup(const BenchFiles& files, const BenchOptions& options, std::vector<BenchResult>& results) {
    bool have10k = false, have100k = false;
    for (int size : options.sizes) {
        have10k |= size == 10000;
        have100k |= size == 100000;
    }
    if (!have10k || !have100k) {
        printf("start-up linearity skipped: needs sizes 10000 and 100000\n");
        return;
    }
    if (options.withWindow) PrepareMainWindowClass();
    double load[3], window[3];
    const int sizes[3] = {0, 10000, 100000};
    for (int i = 0; i < 3; ++i)
        MeasureStartup(files, sizes[i], RunsFor(options, sizes[i]), options.withWindow, load[i], window[i]);
    for (int i = 0; i < 3; ++i)
        results.push_back({"start-up: load", sizes[i], RunsFor(options, sizes[i]), load[i], NAN,
                           i == 2 ? Linearity(load[0], load[1], load[2]) : ""});
    if (options.withWindow)
        for (int i = 0; i < 3; ++i)
            results.push_back({"start-up: InitInstance", sizes[i], RunsFor(options, sizes[i]), window[i], NAN,
                               i == 2 ? Linearity(window[0], window[1], window[2]) : ""});
}

namespace {

// One start-up of `kind` ("load" or "window") in a new process of this
// program: the figure it prints, NAN when it gave none.
double StartupInOwnProcess(const BenchFiles& files, int size, const wchar_t* kind) {
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return NAN;
    std::wstring command = L"\"" + std::wstring(self) + L"\" --startup-child " + std::to_wstring(size) +
                           L" " + kind + L" \"" + files.folder + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return NAN;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char chunk[512];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) output.append(chunk, got);
        WaitForSingleObject(child.hProcess, INFINITE);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    CloseHandle(readEnd);
    const size_t at = output.find("startup-child-ms ");
    if (at == std::string::npos) {
        printf("warning: start-up of %d URLs (%ls) in its own process gave no figure\n%s", size, kind,
               output.c_str());
        return NAN;
    }
    return std::atof(output.c_str() + at + 17);
}

}  // namespace

// What the user waits for is a start in a new process: each start here runs
// in a process of its own. Started in this process after the benchmark had
// generated the catalogues, the loads ran in a heap strewn with freed blocks
// and took half as long again at 1,000,000 URLs.
void BenchStartupAtSizes(const BenchFiles& files, const BenchOptions& options,
                         std::vector<BenchResult>& results) {
    double window100k = NAN;
    for (int size : options.sizes) {
        std::vector<double> loads, windows;
        for (int run = 0; run < RunsFor(options, size); ++run) {
            loads.push_back(StartupInOwnProcess(files, size, L"load"));
            windows.push_back(StartupInOwnProcess(files, size, L"window"));
        }
        const double load = Median(loads), window = Median(windows);
        printf("start-up %d (own processes): load %s ms, InitInstance %s ms\n", size, FormatMs(load).c_str(),
               FormatMs(window).c_str());
        fflush(stdout);
        if (size == 100000) window100k = window;
        std::string note;
        if (size == 1000000 && !std::isnan(window100k)) {
            char buf[96];
            snprintf(buf, sizeof buf, "t(1M)/t(100k) = %.1f, goal <= 10: %s", window / window100k,
                     window <= 10 * window100k ? "holds" : "FAILS");
            note = buf;
        }
        results.push_back({"start-up: load", size, RunsFor(options, size), load, NAN, ""});
        results.push_back({"start-up: InitInstance", size, RunsFor(options, size), window, NAN, note});
    }
}

int StartupChild(const BenchFiles& files, int size, const std::string& kind) {
    if (kind != "load" && kind != "window") return 2;
    const bool withWindow = kind == "window";
    if (withWindow) PrepareMainWindowClass();
    const double elapsed = TimeOneStart(files, size, withWindow);
    if (!std::isnan(elapsed)) printf("startup-child-ms %.3f\n", elapsed);
    fflush(stdout);
    CloseMainWindow();
    return std::isnan(elapsed) ? 1 : 0;
}

void BenchCapture(const BenchFiles& files, int size, int runs, std::vector<BenchResult>& results) {
    PrepareMainWindowClass();
    CopyFresh(files.ForSize(size), files.Work());
    ResetProcessState(files.Work());
    if (!StartMainWindow()) {
        results.push_back({"capture one URL", size, 0, NAN, NAN, "main window did not start"});
        return;
    }
    PumpFor(200);
    std::vector<double> samples;
    std::string note;
    for (int run = 0; run < runs; ++run) {
        std::wstring copied = L"https://new-" + std::to_wstring(run + 1) + L".example/";
        // Capture files the address without its trailing slash.
        std::wstring url = copied.substr(0, copied.size() - 1);
        if (!SetClipboardText(nullptr, copied)) {
            note = "could not set the clipboard";
            break;
        }
        // The clipboard has changed; the listener's own notification may be
        // queued, but nothing is dispatched before the timed call.
        double start = NowMs();
        SendMessageW(g_mainWindow, WM_CLIPBOARDUPDATE, 0, 0);
        samples.push_back(NowMs() - start);
        long long stored = CountRows(files.Work(), "SELECT COUNT(*) FROM urls WHERE url = ?;", url);
        long long total = CountRows(files.Work(), "SELECT COUNT(*) FROM urls;");
        if (!EditCatalogue().allUrls.count(url) || stored != 1 || total != size + run + 1)
            note = "run " + std::to_string(run + 1) + ": URL not committed (" + std::to_string(stored) + ", " +
                   std::to_string(total) + " rows)";
        // Lets the queued notifications of this change and of the write-back
        // arrive; they find the URL filed already and save nothing.
        PumpFor(100);
    }
    CloseMainWindow();
    EditCatalogue() = AppState{};
    // The first capture after start-up also reads what the file holds; the
    // later ones write only their change. The goal is judged on the slowest.
    double first = samples.empty() ? NAN : samples.front();
    std::vector<double> later(samples.begin() + (samples.empty() ? 0 : 1), samples.end());
    double slowest = samples.empty() ? NAN : *std::max_element(samples.begin(), samples.end());
    double limit = size == 10000 ? 100 : size == 100000 ? 1000 : NAN;
    std::string goal = std::isnan(limit) ? ""
                       : std::string("slowest ") + FormatMs(slowest) + " ms, goal < " + FormatMs(limit) +
                             " ms: " + (slowest < limit ? "holds" : "FAILS");
    results.push_back({"capture one URL, first after start", size, samples.empty() ? 0 : 1, first, NAN,
                       note.empty() ? goal : note});
    results.push_back({"capture one URL, later ones", size, int(later.size()), Median(later), NAN, ""});
    printf("capture %d: first %s ms, later %s ms\n", size, FormatMs(first).c_str(), FormatMs(Median(later)).c_str());
    fflush(stdout);
}
