// What a user waits for in the interchange commands: importing a Chromium
// bookmark file into the running program (read, walk, file, refresh of the
// real window, save) at 10,000 bookmarks in one folder and 100,000 in 500
// folders, and exporting that catalogue as a JSON backup. Baselines in the
// same process: reading the file and stepping over it as one JSON value
// (the least any import must do), and writing a text of the backup's length.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Benchmarks.h"
#include "app/MainWindow.h"
#include "formats/BackupDocument.h"
#include "formats/ChromiumImport.h"
#include "formats/JsonScanner.h"
#include "formats/Utf8TextFile.h"
#include "model/AppState.h"

namespace {

// A bookmark as Chromium writes it: members in alphabetical order, so each
// folder's "children" come before its "name".
void AppendBookmark(std::wstring& out, int n) {
    // The same decimal id appears in the bookmark's date, guid, id, name and URL; hosts repeat
    // every 997 bookmarks, so many bookmarks share a host.
    const std::wstring id = std::to_wstring(n);
    // The id is left-padded with zeros to 10 digits after the fixed prefix, so for n = 42 the date
    // is "1330000" + "00000000" + "42", 17 digits; std::min keeps the pad count from wrapping
    // below zero for longer ids. The guid's last part is padded to 12 in the same way.
    out += L"{\n \"date_added\": \"1330000" + std::wstring(10 - std::min<size_t>(10, id.size()), L'0') + id +
           L"\",\n \"date_last_used\": \"0\",\n \"guid\": \"00000000-0000-4000-8000-" +
           std::wstring(12 - std::min<size_t>(12, id.size()), L'0') + id + L"\",\n \"id\": \"" + id +
           L"\",\n \"meta_info\": {\n \"power_bookmark_meta\": \"\"\n },\n \"name\": \"Page " + id +
           L" \u00e9t\u00e9\",\n \"type\": \"url\",\n \"url\": \"https://host" + std::to_wstring(n % 997) +
           L".example/articles/" + id + L"?ref=bookmarks\"\n}";
}

// `folders` must be above zero, because it is divided by. The folders are children of the bookmark
// bar, and the bookmarks are spread across them.
std::wstring ChromiumFile(int bookmarks, int folders) {
    std::wstring out = L"{\n \"checksum\": \"0\",\n \"roots\": {\n \"bookmark_bar\": {\n \"children\": [ ";
    int n = 0;
    for (int f = 0; f < folders; ++f) {
        // Every folder after the first is preceded by a comma, so the children array stays valid
        // JSON.
        out += f ? L", {\n \"children\": [ " : L"{\n \"children\": [ ";
        // The first bookmarks % folders folders take one extra bookmark, so all are placed: 10
        // bookmarks in 3 folders gives 4, 3 and 3. Because n carries on across folders, the ids
        // run from 0 to bookmarks - 1 without repeats.
        const int inFolder = bookmarks / folders + (f < bookmarks % folders ? 1 : 0);
        for (int b = 0; b < inFolder; ++b, ++n) {
            if (b) out += L", ";
            AppendBookmark(out, n);
        }
        // The folder's own members come after its closed children array, in alphabetical order, as
        // Chromium writes them.
        out += L" ],\n \"date_added\": \"13300000000000000\",\n \"id\": \"f" + std::to_wstring(f) +
               L"\",\n \"name\": \"Folder " + std::to_wstring(f) + L"\",\n \"type\": \"folder\"\n}";
    }
    // This closes the bookmark bar, then "roots", then adds "version" and closes the top object.
    out += L" ],\n \"name\": \"Bookmarks bar\",\n \"type\": \"folder\"\n }\n },\n \"version\": 1\n}\n";
    return out;
}

struct Timing {
    double median, slowest;
};

// The samples must not be empty, because max_element on an empty vector returns end. The caller
// skips a shape whose imports are empty, and exports is filled in the same runs.
Timing Summarise(const std::vector<double>& samples) {
    return {Median(samples), *std::max_element(samples.begin(), samples.end())};
}

// `extra` is placed right after "ms", so callers begin it with "; ". snprintf cuts the note to 159
// characters.
std::string Note(const Timing& t, const char* extra = "") {
    char note[160];
    snprintf(note, sizeof note, "slowest %s ms%s", FormatMs(t.slowest).c_str(), extra);
    return note;
}

}  // namespace

void BenchJson(const BenchOptions& options, std::vector<BenchResult>& results) {
    const std::wstring folder = MakeScratchFolder();
    PrepareMainWindowClass();
    // Each shape gets at least three runs, whatever largeRuns is.
    const int runs = std::max(3, options.largeRuns);
    struct Shape {
        int bookmarks, folders;
        const char* name;
    };
    const Shape shapes[] = {{10000, 1, "Chromium import, 10,000 in one folder"},
                            {100000, 500, "Chromium import, 100,000 in 500 folders"}};
    // NAN marks a shape that gave no timing, so the linearity row below appears only when both
    // shapes ran.
    double importMedian[2] = {NAN, NAN};
    for (int s = 0; s < 2; ++s) {
        const Shape& shape = shapes[s];
        const std::wstring file = folder + L"\\Bookmarks" + std::to_wstring(shape.bookmarks);
        WriteUtf8TextFile(file, ChromiumFile(shape.bookmarks, shape.folders));

        std::vector<double> baseline, imports, exports, writes;
        for (int run = 0; run < runs; ++run) {
            double start = NowMs();
            const TextFileContents read = ReadUtf8TextFile(file);
            JsonCursor cursor(read.text);
            JsonSkipValue(cursor);
            baseline.push_back(NowMs() - start);

            // Each run uses its own database path, deleted before the reset and after the window
            // closes, so no earlier run's rows are in the catalogue it imports into.
            const std::wstring db = folder + L"\\import" + std::to_wstring(run) + L".db";
            DeleteFileW(db.c_str());
            ResetProcessState(db);
            // Breaking ends this shape's runs early; if none got this far, imports stays empty and
            // the shape is skipped below.
            if (!StartMainWindow()) {
                printf("warning: main window did not start\n");
                break;
            }
            // This lets the new window handle its pending messages outside the timed import.
            PumpFor(100);
            start = NowMs();
            const ChromiumImportOutcome outcome = ImportChromiumBookmarksFile(file);
            imports.push_back(NowMs() - start);
            // A wrong result or count only prints a warning; the sample is still kept.
            if (outcome.result != ChromiumImportResult::Imported ||
                outcome.counts.urlsAdded != shape.bookmarks)
                printf("warning: import of %d gave %d URLs\n", shape.bookmarks, outcome.counts.urlsAdded);

            // The export is what ExportJsonBackupTo does before its message.
            const std::wstring backup = folder + L"\\backup.json";
            start = NowMs();
            const TextFileWrite written = WriteUtf8TextFile(backup, BuildJsonBackup(EditCatalogue()));
            exports.push_back(NowMs() - start);
            if (written != TextFileWrite::Ok) printf("warning: export failed\n");

            // The backup is built a second time, untimed, only for its length. The baseline then
            // writes that many characters of plain text.
            const std::wstring same(static_cast<size_t>(BuildJsonBackup(EditCatalogue()).size()), L'x');
            start = NowMs();
            WriteUtf8TextFile(folder + L"\\plain.txt", same);
            writes.push_back(NowMs() - start);
            CloseMainWindow();
            DeleteFileW(db.c_str());
        }
        if (imports.empty()) continue;
        const Timing importTime = Summarise(imports), exportTime = Summarise(exports);
        importMedian[s] = importTime.median;
        results.push_back({shape.name, shape.bookmarks, runs, importTime.median, Median(baseline),
                           Note(importTime, "; baseline: read + step over the file")});
        char exportName[96];
        snprintf(exportName, sizeof exportName, "JSON export of that catalogue (%d groups)",
                 shape.folders + 1);
        results.push_back({exportName, shape.bookmarks, runs, exportTime.median, Median(writes),
                           Note(exportTime, "; baseline: write a text of the same length")});
        printf("%s: import %s ms (read+scan %s ms), export %s ms (plain write %s ms)\n", shape.name,
               FormatMs(importTime.median).c_str(), FormatMs(Median(baseline)).c_str(),
               FormatMs(exportTime.median).c_str(), FormatMs(Median(writes)).c_str());
        fflush(stdout);
    }
    if (!std::isnan(importMedian[0]) && !std::isnan(importMedian[1])) {
        char note[96];
        // Ten times the bookmarks at linear cost would give about 10. For example, 40 ms and 480
        // ms give 12.00, which holds against the limit of 15.
        const double ratio = importMedian[1] / importMedian[0];
        snprintf(note, sizeof note, "t(100k)/t(10k) = %.2f, goal <= 15 (linear): %s", ratio,
                 ratio <= 15 ? "holds" : "FAILS");
        // This row has no median or baseline; only the note carries the result.
        results.push_back({"Chromium import, linearity", 100000, runs, NAN, NAN, note});
    }
    // The imported catalogue is cleared, so later benchmarks start without it.
    EditCatalogue() = AppState{};
    RemoveScratchFolder(folder);
}
