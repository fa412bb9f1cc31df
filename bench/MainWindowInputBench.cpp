// Every kind of input the user gives the real main window (menu bar, filter
// bar, grid, function keys and status bar all present) on a catalogue whose
// every URL carries a validation verdict. Each sample is the handling of one
// input plus the repaint it asks for, so it is what the user waits for before
// the next frame. The goal is judged on the slowest sample, not the median.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "app/Layout.h"
#include "app/MainWindow.h"
#include "capture/ClipboardCapture.h"
#include "grid/Columns.h"
#include "grid/FilterBarLayout.h"
#include "grid/GridState.h"
#include "grid/GridWindow.h"
#include "grid/RowTextCache.h"
#include "grid/SearchBox.h"
#include "grid/Selection.h"
#include "grid/StatusBar.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "settings/Settings.h"

namespace {

constexpr double kFrameMs = 16.0;
constexpr double kFirstAfterChangeMs = 50.0;

struct InputTimings {
    std::vector<double> search, arrow, click, wheel, sort, resize, firstSearch, firstSort, bareResize;
};

void Settle();
double Slowest(const std::vector<double>& samples);

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The same drag of the right edge on a top-level window with no children
// and nothing to paint: what a resize step costs the platform alone.
std::vector<double> BareResizeSteps(int steps) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW bareClass{};
    bareClass.lpfnWndProc = BareWindowProc;
    bareClass.hInstance = instance;
    bareClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    bareClass.lpszClassName = L"MainWindowBenchBare";
    RegisterClassW(&bareClass);
    HWND bare = CreateWindowExW(0, L"MainWindowBenchBare", L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                1000, 700, nullptr, nullptr, instance, nullptr);
    std::vector<double> samples;
    if (!bare) return samples;
    PumpFor(50);
    for (int i = 0; i < steps; ++i) {
        const int width = 1000 + 8 * (i % 20 < 10 ? i % 10 : 10 - i % 10);
        const double start = NowMs();
        SetWindowPos(bare, nullptr, 0, 0, width, 700, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        RedrawWindow(bare, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        samples.push_back(NowMs() - start);
        Settle();
    }
    DestroyWindow(bare);
    PumpFor(20);
    return samples;
}

// One input: the message itself, then every paint it left pending in the
// main window and its children.
double g_lastPaintMs = 0;  // the part of the last Timed input spent painting

double Timed(const std::function<void()>& input) {
    const double start = NowMs();
    input();
    const double handled = NowMs();
    RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double end = NowMs();
    g_lastPaintMs = end - handled;
    return end - start;
}

// Settles what an input leaves behind (timers, posted messages) outside the
// timed part, as the time between two keystrokes would.
void Settle() { PumpFor(5); }

// The verdicts a finished "Validate All" leaves: one in eight unreachable.
void ValidateEveryUrl() {
    size_t i = 0;
    for (const std::wstring& url : EditCatalogue().allUrls)
        EditCatalogue().validationStatus[url] = (i++ % 8 == 0) ? L"\u2718 404 Not Found" : L"\u2714 200 OK";
    NotifyRowsAndColumnsChanged();
}

LPARAM GridPoint(int x, int y) { return MAKELPARAM(x, y); }

// Lines of the page that show a URL, so a click selects instead of folding a
// group.
std::vector<int> UrlLinesOnPage() {
    std::vector<int> lines;
    const auto& all = CurrentDisplayLines();
    for (int k = 0; k < 20; ++k) {
        const int line = g_grid.topLine + k;
        if (line < static_cast<int>(all.size()) && !all[line].isGroupHeader) lines.push_back(k);
    }
    return lines;
}

int TitleHeaderX() {
    int x = -g_grid.scrollX;
    for (int id : g_settings.columnOrder) {
        if (!g_settings.columnVisible[id]) continue;
        if (id == ColumnId::Title) return x + g_settings.columnWidths[id] / 2;
        x += g_settings.columnWidths[id];
    }
    return 60;
}

void ClickAt(HWND grid, int x, int y) {
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, GridPoint(x, y));
    SendMessageW(grid, WM_LBUTTONUP, 0, GridPoint(x, y));
}

void CaptureOne(int n) {
    const std::wstring copied = L"https://captured-" + std::to_wstring(n) + L".example/page";
    SetClipboardText(nullptr, copied);
    SendMessageW(g_mainWindow, WM_CLIPBOARDUPDATE, 0, 0);
}

// Where the keystroke that empties the search box goes: each step of the
// handler on its own, the median of `runs` after typing "g" again each time.
void PrintEmptyBoxBreakdown(int size, int runs) {
    struct Step {
        const char* name;
        std::function<void()> work;
    };
    HWND grid = g_gridWindow;
    const Step steps[] = {
        {"whole handler (EN_CHANGE, paint not included)", [] { SetWindowTextW(g_searchEdit, L""); }},
        {"RefilterVisibleRows", [] { RefilterVisibleRowsWithSearch(L""); }},
        {"DisplayLines (first use after refilter)", [] { CurrentDisplayLines(); }},
        {"UpdateScrollBars", [] { UpdateScrollBars(); }},
        {"UpdateStatusBar", [] { UpdateStatusBar(); }},
        {"SelectOnlyRow(0) (status bar again)", [] { SelectOnlyRow(0); }},
        {"paint of the grid",
         [grid] {
             InvalidateRect(grid, nullptr, FALSE);
             UpdateWindow(grid);
         }},
        {"LayoutSearchBar", [] { LayoutSearchBar(); }},
        {"paint of what is left (all children)",
         [] { RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }},
    };
    printf("empty-box keystroke at %d URLs (median of %d, ms):\n", size, runs);
    for (const Step& step : steps) {
        std::vector<double> samples;
        for (int run = 0; run < runs; ++run) {
            // The box holds "g"; the steps above this one run untimed, in
            // the handler's order, then this one is timed.
            SetWindowTextW(g_searchEdit, L"g");
            RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            for (const Step& before : steps) {
                if (&before == &step) break;
                if (&before != &steps[0]) before.work();
            }
            const double start = NowMs();
            step.work();
            samples.push_back(NowMs() - start);
            RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        printf("  %-42s %8s\n", step.name, FormatMs(Median(samples)).c_str());
    }
    SetWindowTextW(g_searchEdit, L"");
    PumpFor(50);
}

// Where a header click on "Title" goes: the steps of the click's handler one
// by one, each timed alone on the rows the click before left (sorted by
// title, ascending, or unsorted, as the clicks cycle).
void PrintSortBreakdown(int size, int runs) {
    HWND grid = g_gridWindow;
    const auto click = [grid] { ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2); };
    // The sort the click's handler sets, without the handler's work.
    const auto nextSort = [] {
        if (g_settings.sortColumn != ColumnId::Title) {
            g_settings.sortColumn = ColumnId::Title;
            g_settings.sortAscending = true;
        } else if (g_settings.sortAscending) {
            g_settings.sortAscending = false;
        } else {
            g_settings.sortColumn = -1;
        }
    };
    struct Step {
        const char* name;
        std::function<void()> before, work;
    };
    const Step steps[] = {
        {"whole click (paint not included)", [] {}, click},
        {"RefilterVisibleRows", nextSort, [] { RefilterVisibleRows(); }},
        {"AutoSizeColumns", [&] { nextSort(); RefilterVisibleRows(); }, [] { AutoSizeColumns(); }},
        {"UpdateScrollBars", click, [] { UpdateScrollBars(); }},
        {"UpdateStatusBar", click, [] { UpdateStatusBar(); }},
        {"SaveSettings", click, [] { SaveSettings(); }},
        {"paint of the grid", click,
         [grid] {
             InvalidateRect(grid, nullptr, FALSE);
             UpdateWindow(grid);
         }},
    };
    printf("title header click at %d URLs (median of %d, ms):\n", size, runs);
    for (const Step& step : steps) {
        std::vector<double> samples;
        for (int run = 0; run < runs; ++run) {
            step.before();
            RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const double start = NowMs();
            step.work();
            samples.push_back(NowMs() - start);
            RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        printf("  %-42s %8s\n", step.name, FormatMs(Median(samples)).c_str());
    }
    while (g_settings.sortColumn != -1) click();
    PumpFor(50);
}

// Where a resize step goes: the parts of the layout one by one, at the
// window's size, then the whole step.
void PrintResizeBreakdown(int size, int runs) {
    HWND window = g_mainWindow;
    struct Step {
        const char* name;
        std::function<void()> work;
    };
    int width = 1000;
    const Step steps[] = {
        {"SetWindowPos, paint not included",
         [&] {
             width = width == 1000 ? 1008 : 1000;
             SetWindowPos(window, nullptr, 0, 0, width, 700, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
         }},
        {"paint after it (all children)",
         [] { RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }},
        {"LayoutMainWindow at the same size", [&] { LayoutMainWindow(window); }},
        {"AutoSizeColumns", [] { AutoSizeColumns(); }},
        {"RefreshGridForNewSize", [] { RefreshGridForNewSize(); }},
        {"UpdateTitleBar", [&] { UpdateTitleBar(window); }},
        {"UpdateStatusBar", [] { UpdateStatusBar(); }},
    };
    printf("resize step at %d URLs (median of %d, ms):\n", size, runs);
    for (const Step& step : steps) {
        std::vector<double> samples;
        for (int run = 0; run < runs; ++run) {
            const double start = NowMs();
            step.work();
            samples.push_back(NowMs() - start);
            RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            PumpFor(2);
        }
        printf("  %-42s %8s\n", step.name, FormatMs(Median(samples)).c_str());
    }
    SetWindowPos(window, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    PumpFor(50);
}

// The window as the screen shows it, written as a 24-bit BMP file, so that
// what the status bar says can be looked at.
void SaveWindowPicture(HWND window, const std::wstring& path) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return;
    fwrite(&file, sizeof file, 1, out);
    fwrite(&info, sizeof info, 1, out);
    fwrite(pixels.data(), 1, pixels.size(), out);
    fclose(out);
    printf("saved %ls\n", path.c_str());
}

InputTimings MeasureSize(const BenchFiles& files, int size, int runs, bool diagnose,
                         const std::wstring& shot) {
    InputTimings t;
    CopyFresh(files.ForSize(size), files.Work());
    ResetProcessState(files.Work());
    g_settings.fetchPageTitles = false;  // offline: nothing is downloaded
    g_settings.faviconService.clear();
    g_settings.validateOnCapture = false;
    g_settings.showNewUrlNotification = false;
    if (!StartMainWindow()) {
        printf("warning: main window for %d URLs did not start\n", size);
        return t;
    }
    HWND window = g_mainWindow;
    // The generated reminders are due: their check would open browsers in
    // the middle of the measurements. It is no input of the user's.
    KillTimer(window, TIMER_REMINDER_CHECK);
    ShowWindow(window, SW_SHOWNORMAL);
    SetWindowPos(window, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    ValidateEveryUrl();
    // The folded texts are built while the program is idle, a slice at a
    // time; the inputs are measured once they are there, as a user who
    // starts typing a moment after the window came up finds them.
    const double idleFrom = NowMs();
    if (!PumpUntil([] { return g_grid.rowTexts != nullptr; }, 10000))
        printf("warning: the folded texts were not built within 10 s\n");
    printf("folded texts built %.0f ms into the idle time at %d URLs\n", NowMs() - idleFrom, size);
    PumpFor(100);
    HWND grid = g_gridWindow;
    if (!shot.empty()) {
        // A few rows selected, as a user leaves them.
        SelectOnlyRow(2);
        ToggleRowSelection(4);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(300);
        SaveWindowPicture(window, shot + L"\\main-window-" + std::to_wstring(size) + L".bmp");
        printf("status bar: %ls\n", StatusSlotText(0).c_str());
    }
    if (diagnose) {
        PrintEmptyBoxBreakdown(size, runs * 3);
        PrintResizeBreakdown(size, runs * 3);
        PrintSortBreakdown(size, runs * 3);
    }

    // Typing a word and deleting it again, down to the empty box that shows
    // every row.
    const std::wstring word = L"guide";
    std::vector<std::wstring> texts;
    for (size_t n = 1; n <= word.size(); ++n) texts.push_back(word.substr(0, n));
    for (size_t n = word.size(); n-- > 0;) texts.push_back(word.substr(0, n));
    std::vector<std::vector<double>> byText(texts.size()), paintOf(texts.size());
    std::vector<size_t> rowsOf(texts.size());
    for (int run = 0; run < runs; ++run)
        for (size_t k = 0; k < texts.size(); ++k) {
            byText[k].push_back(Timed([&] { SetWindowTextW(g_searchEdit, texts[k].c_str()); }));
            paintOf[k].push_back(g_lastPaintMs);
            rowsOf[k] = g_grid.visibleRows.size();
            t.search.push_back(byText[k].back());
            Settle();
        }
    if (diagnose)
        for (size_t k = 0; k < texts.size(); ++k)
            printf("  keystroke %2zu to \"%ls\": median %s ms (paint %s), slowest %s ms, %zu rows\n", k + 1,
                   texts[k].c_str(), FormatMs(Median(byText[k])).c_str(),
                   FormatMs(Median(paintOf[k])).c_str(), FormatMs(Slowest(byText[k])).c_str(), rowsOf[k]);

    // Work in the middle of the list.
    const int middle = static_cast<int>(g_grid.visibleRows.size()) / 2;
    SelectOnlyRow(middle);
    EnsureRowVisible(middle);
    SetFocus(grid);
    PumpFor(50);
    for (int i = 0; i < runs * 10; ++i) {
        t.arrow.push_back(Timed([&] { SendMessageW(grid, WM_KEYDOWN, i % 2 ? VK_UP : VK_DOWN, 0); }));
        Settle();
    }
    const std::vector<int> lines = UrlLinesOnPage();
    for (int i = 0; i < runs * 10 && lines.size() >= 2; ++i) {
        const int y = kGridHeaderHeight + kGridLineHeight * lines[i % 2 ? 0 : 1] + kGridLineHeight / 2;
        t.click.push_back(Timed([&] { ClickAt(grid, 300, y); }));
        Settle();
    }
    for (int i = 0; i < runs * 10; ++i) {
        POINT p{300, 200};
        ClientToScreen(grid, &p);
        const short delta = i % 2 ? WHEEL_DELTA : -WHEEL_DELTA;
        t.wheel.push_back(
            Timed([&] { SendMessageW(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(p.x, p.y)); }));
        Settle();
    }
    // The first click on "Title" may build the folded texts; the later ones
    // (descending, unsorted, ascending again...) are what is judged.
    ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2);
    PumpFor(50);
    for (int i = 0; i < runs * 3; ++i) {
        t.sort.push_back(Timed([&] { ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2); }));
        Settle();
    }
    // A drag of the window's right edge: one size step after another.
    for (int i = 0; i < runs * 10; ++i) {
        const int width = 1000 + 8 * (i % 20 < 10 ? i % 10 : 10 - i % 10);
        t.resize.push_back(Timed([&] {
            SetWindowPos(window, nullptr, 0, 0, width, 700, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        }));
        Settle();
    }
    // The first search, and the first sort by title, right after a change
    // of the catalogue (a capture), before the program was ever idle.
    if (g_settings.sortColumn != -1) ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2);
    while (g_settings.sortColumn != -1) ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2);
    if (diagnose) {
        // The first search after a capture: the folded texts taking in the
        // capture, then the search on texts that are current.
        std::vector<double> patch, search;
        for (int run = 0; run < runs * 3; ++run) {
            CaptureOne(1000 + run);
            patch.push_back(Timed([] { CurrentRowTexts(); }));
            search.push_back(Timed([&] { SetWindowTextW(g_searchEdit, L"g"); }));
            SetWindowTextW(g_searchEdit, L"");
            PumpFor(20);
        }
        printf("first search after a capture at %d URLs (median of %d, ms): folded texts take in the capture %s, "
               "then the search %s\n",
               size, runs * 3, FormatMs(Median(patch)).c_str(), FormatMs(Median(search)).c_str());
    }
    for (int run = 0; run < runs; ++run) {
        CaptureOne(2 * run);
        t.firstSearch.push_back(Timed([&] { SetWindowTextW(g_searchEdit, L"g"); }));
        SetWindowTextW(g_searchEdit, L"");
        PumpFor(20);
        CaptureOne(2 * run + 1);
        t.firstSort.push_back(Timed([&] { ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2); }));
        while (g_settings.sortColumn != -1) ClickAt(grid, TitleHeaderX(), kGridHeaderHeight / 2);
        PumpFor(20);
    }

    CloseMainWindow();
    EditCatalogue() = AppState{};
    t.bareResize = BareResizeSteps(runs * 10);
    printf("main window inputs at %d URLs measured\n", size);
    fflush(stdout);
    return t;
}

double Slowest(const std::vector<double>& samples) {
    return samples.empty() ? NAN : *std::max_element(samples.begin(), samples.end());
}

std::string GoalNote(const std::vector<double>& samples, double limit, const std::string& baseNote) {
    const double slowest = Slowest(samples);
    return "slowest " + FormatMs(slowest) + " ms, goal < " + FormatMs(limit) + ": " +
           (slowest < limit ? "holds" : "FAILS") + "; " + baseNote;
}

}  // namespace

void BenchMainWindowInputs(const BenchFiles& files, const BenchOptions& options,
                           std::vector<BenchResult>& results) {
    if (options.sizes.empty()) return;
    PrepareMainWindowClass();
    std::vector<InputTimings> all;
    for (int size : options.sizes)
        all.push_back(
            MeasureSize(files, size, RunsFor(options, size), options.diagnose, options.keepFilesIn));
    const InputTimings& base = all.front();
    const std::string baseNote = "baseline: the median at " + std::to_string(options.sizes.front()) + " URLs";
    struct Kind {
        const char* name;
        std::vector<double> InputTimings::*samples;
        double limit;
    };
    const Kind kinds[] = {
        {"main window: search keystroke", &InputTimings::search, kFrameMs},
        {"main window: arrow key", &InputTimings::arrow, kFrameMs},
        {"main window: click on a row", &InputTimings::click, kFrameMs},
        {"main window: mouse wheel", &InputTimings::wheel, kFrameMs},
        {"main window: header sort click", &InputTimings::sort, kFrameMs},
        {"main window: resize step", &InputTimings::resize, kFrameMs},
        {"empty top-level window: resize step", &InputTimings::bareResize, kFrameMs},
        {"main window: first search after capture", &InputTimings::firstSearch, kFirstAfterChangeMs},
        {"main window: first title sort after capture", &InputTimings::firstSort, kFirstAfterChangeMs},
    };
    for (const Kind& kind : kinds)
        for (size_t i = 0; i < options.sizes.size(); ++i) {
            const std::vector<double>& samples = all[i].*kind.samples;
            results.push_back({kind.name, options.sizes[i], static_cast<int>(samples.size()), Median(samples),
                               Median(base.*kind.samples), GoalNote(samples, kind.limit, baseNote)});
        }
}
