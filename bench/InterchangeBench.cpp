// What a user waits for in the interchange commands: importing a Firefox
// bookmark file of 10,000 bookmarks in one folder and of 100,000 in 500
// folders (read, scan, filing and the save that follows), and exporting a
// catalogue of 10,000 and 100,000 URLs to CSV and to bookmark HTML. The
// baselines, measured in the same run, are the bare whole-file read of the
// same file (imports) and the bare write of the same text (exports).
#include <algorithm>
#include <cstdio>

#include "Benchmarks.h"
#include "CatalogueGenerator.h"
#include "app/InterchangeCommands.h"
#include "formats/BookmarksHtml.h"
#include "formats/CsvExport.h"
#include "formats/FirefoxImport.h"
#include "formats/Utf8TextFile.h"
#include "grid/GridState.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"

namespace {

// A bookmark file as Firefox writes one: its header, one heading per
// folder, and per bookmark a line with ADD_DATE, LAST_MODIFIED and a title.
std::wstring FirefoxStyleFile(int bookmarks, int folders) {
    std::wstring text =
        L"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- This is an automatically generated file.\n"
        L"     It will be read and overwritten.\n     DO NOT EDIT! -->\n"
        L"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        L"<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n<DL><p>\n";
    const int perFolder = bookmarks / folders;
    int n = 0;
    for (int f = 0; f < folders; ++f) {
        text += L"    <DT><H3 ADD_DATE=\"1600000000\" LAST_MODIFIED=\"1700000000\">Folder " + std::to_wstring(f) +
                L"</H3>\n    <DL><p>\n";
        for (int b = 0; b < perFolder; ++b, ++n) {
            const std::wstring date = std::to_wstring(1600000000 + n * 97);
            text += L"        <DT><A HREF=\"https://host" + std::to_wstring(n % 3000) + L".example/articles/" +
                    std::to_wstring(n) + L"?ref=bookmarks&amp;lang=en\" ADD_DATE=\"" + date +
                    L"\" LAST_MODIFIED=\"" + date + L"\">Article " + std::to_wstring(n) +
                    L" &amp; notes \u2014 r\u00e9sum\u00e9</A>\n";
        }
        text += L"    </DL><p>\n";
    }
    text += L"</DL>\n";
    return text;
}

struct Timing {
    double median, slowest;
};

Timing Measure(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const double start = NowMs();
        work();
        samples.push_back(NowMs() - start);
    }
    return {Median(samples), *std::max_element(samples.begin(), samples.end())};
}

void Add(std::vector<BenchResult>& results, const std::string& name, int size, int runs, Timing t,
         double baseline, const std::string& note) {
    char full[160];
    snprintf(full, sizeof full, "slowest %s ms%s%s", FormatMs(t.slowest).c_str(), note.empty() ? "" : "; ",
             note.c_str());
    results.push_back({name, size, runs, t.median, baseline, full});
    printf("%s (%d): median %s ms, slowest %s ms\n", name.c_str(), size, FormatMs(t.median).c_str(),
           FormatMs(t.slowest).c_str());
    fflush(stdout);
}

struct ImportCase {
    int bookmarks, folders;
};

}  // namespace

void BenchInterchange(const BenchOptions& options, const std::wstring& keepFilesIn,
                      std::vector<BenchResult>& results) {
    const std::wstring folder = MakeScratchFolder();
    const std::wstring db = folder + L"\\interchange.db";
    double importAt10k = NAN;
    for (const ImportCase c : {ImportCase{10000, 1}, ImportCase{100000, 500}}) {
        const int runs = RunsFor(options, c.bookmarks);
        const std::wstring name = L"firefox-" + std::to_wstring(c.bookmarks) + L".html";
        const std::wstring file = (keepFilesIn.empty() ? folder : keepFilesIn) + L"\\" + name;
        if (WriteUtf8TextFile(file, FirefoxStyleFile(c.bookmarks, c.folders)) != TextFileWrite::Ok) {
            printf("warning: cannot write %ls\n", file.c_str());
            continue;
        }
        const Timing read = Measure(runs, [] {}, [&] { ReadUtf8TextFile(file); });
        int added = 0;
        const auto fresh = [&] {
            ResetProcessState(db);
            DeleteFileW(db.c_str());
        };
        const Timing scan = Measure(runs, fresh, [&] {
            const TextFileContents text = ReadUtf8TextFile(file);
            added = FileFirefoxBookmarks(ScanFirefoxBookmarks(text.text)).urlsAdded;
        });
        const Timing whole = Measure(runs, fresh, [&] { ImportFirefoxBookmarksFile(file); });
        char note[96];
        snprintf(note, sizeof note, "%d folders, %d URLs filed; baseline: bare read of the file", c.folders, added);
        const std::string size = c.bookmarks == 10000 ? "10,000" : "100,000";
        Add(results, "Firefox import " + size + ": read, scan, file", c.bookmarks, runs, scan, read.median, note);
        Add(results, "Firefox import " + size + ": the whole command, save included", c.bookmarks, runs, whole,
            read.median, note);
        if (c.bookmarks == 10000) importAt10k = whole.median;
        if (c.bookmarks == 100000 && importAt10k > 0) {
            printf("import linearity t(100,000)/t(10,000): %.2f\n", whole.median / importAt10k);
            fflush(stdout);
        }
    }

    for (int size : {10000, 100000}) {
        const int runs = RunsFor(options, size);
        FillCatalogue(size);
        RebuildVisibleRows();
        std::vector<BookmarkLink> links;
        for (const VisibleRow& row : g_grid.visibleRows) links.push_back({row.url, row.groupId});
        std::array<bool, kCsvColumnCount> every;
        every.fill(true);
        const std::wstring csvPath = folder + L"\\export.csv", htmlPath = folder + L"\\export.html";
        int rows = 0;
        const std::wstring csvText = BuildCsvText(every, GridCsvCells(), rows);
        const std::wstring htmlText = BuildBookmarksHtml(links, L"");
        const Timing csvWrite = Measure(runs, [] {}, [&] { WriteUtf8TextFile(csvPath, csvText); });
        const Timing htmlWrite = Measure(runs, [] {}, [&] { WriteUtf8TextFile(htmlPath, htmlText); });
        const Timing csv = Measure(runs, [] {}, [&] {
            WriteUtf8TextFile(csvPath, BuildCsvText(every, GridCsvCells(), rows));
        });
        const Timing html = Measure(runs, [] {}, [&] { WriteUtf8TextFile(htmlPath, BuildBookmarksHtml(links, L"")); });
        Add(results, "CSV export, all 11 columns", size, runs, csv, csvWrite.median,
            "baseline: bare write of the same text");
        Add(results, "bookmark HTML export, every row", size, runs, html, htmlWrite.median,
            "baseline: bare write of the same text");
    }
    EditCatalogue() = AppState{};
    g_grid = GridState{};
    RemoveScratchFolder(folder);
}
