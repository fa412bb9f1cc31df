// vantrelix_bench: generates catalogues of each size, then measures load,
// save, start-up and capture against baselines taken in the same process.
// Usage: vantrelix_bench [--sizes 1000,10000,100000] [--runs N] [--large-runs N]
//                        [--no-window] [--diagnose] [--grid-only] [--commands-only]
//                        [--capture-only] [--main-window-only] [--json-only]
//                        [--memory-only] [--startup-only]
//                        [--interchange-only [--keep-files WINDOWS_FOLDER]]
//                        (with --main-window-only, --keep-files takes a picture
//                        of the main window at each size into that folder)
#include <windows.h>
// (after windows.h)
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Benchmarks.h"
#include "CatalogueGenerator.h"
#include "model/AppState.h"
#include "settings/Settings.h"

// Builds "<folder>\catalogue-<size>.db", so size 1000 gives "…\catalogue-1000.db". Size 0 names
// the schema-only file that main writes before the real sizes.
std::wstring BenchFiles::ForSize(int size) const {
    return folder + L"\\catalogue-" + std::to_wstring(size) + L".db";
}

namespace {

// Reads the arguments from left to right, and each flag that takes a value uses up the next
// argument. An unknown flag, or a value flag with nothing after it, reaches the final else and
// fails. Success also needs at least one size and both run counts above zero. Because atoi gives 0
// for text that is not a number, "--runs x" fails at that last check.
bool ParseOptions(int argc, char** argv, BenchOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--sizes" && hasValue) {
            options.sizes.clear();
            // atoi reads the number at the start of the remaining text, and strchr then jumps past
            // the next comma. For example, "1000,5000" gives 1000 and then 5000. A trailing comma
            // ends the loop on the terminator. ",5" or "0" gives 0 and rejects the whole command
            // line. An empty value leaves sizes empty, which the final check rejects.
            for (char* p = argv[++i]; *p;) {
                int size = std::atoi(p);
                if (size <= 0) return false;
                options.sizes.push_back(size);
                p = std::strchr(p, ',');
                if (!p) break;
                ++p;
            }
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::atoi(argv[++i]);
        } else if (arg == "--large-runs" && hasValue) {
            options.largeRuns = std::atoi(argv[++i]);
        } else if (arg == "--diagnose") {
            options.diagnose = true;
        } else if (arg == "--grid-only") {
            options.gridOnly = true;
        } else if (arg == "--capture-only") {
            options.captureOnly = true;
        } else if (arg == "--main-window-only") {
            options.mainWindowOnly = true;
        } else if (arg == "--commands-only") {
            options.commandsOnly = true;
        } else if (arg == "--json-only") {
            options.jsonOnly = true;
        } else if (arg == "--startup-only") {
            options.startupOnly = true;
        } else if (arg == "--memory-only") {
            options.memoryOnly = true;
        } else if (arg == "--interchange-only") {
            options.interchangeOnly = true;
        } else if (arg == "--keep-files" && hasValue) {
            const std::string folder = argv[++i];
            options.keepFilesIn.assign(folder.begin(), folder.end());
        } else if (arg == "--no-window") {
            options.withWindow = false;
        } else {
            return false;
        }
    }
    return !options.sizes.empty() && options.runs > 0 && options.largeRuns > 0;
}

}  // namespace

// Runs the start-up child mode first, then parses options. Next come the modes that build their
// own catalogues, then catalogue generation, then the modes that read generated files, then the
// full run. Each only-mode returns at once, so when several are given, the first in the order
// checked here is the one that runs.
int main(int argc, char** argv) {
    // One start-up measured in a process of its own (see BenchStartupAtSizes):
    // --startup-child SIZE load|window FOLDER, the folder holding the generated files.
    if (argc == 5 && std::strcmp(argv[1], "--startup-child") == 0) {
        int count = 0;
        // The folder comes from the wide command line, so it keeps characters that the narrow argv
        // may not represent. The size and kind are read from argv.
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
        // A failed or mismatched split exits with 2, the same code as a usage error.
        if (!wide || count != 5) return 2;
        BenchFiles files;
        files.folder = wide[4];
        // The wide array is freed only after the folder has been copied into the std::wstring.
        LocalFree(wide);
        return StartupChild(files, std::atoi(argv[2]), argv[3]);
    }
    BenchOptions options;
    if (!ParseOptions(argc, argv, options)) {
        fprintf(stderr,
                "usage: vantrelix_bench [--sizes 1000,10000,100000] [--runs N] [--large-runs N] [--no-window] "
                "[--diagnose] [--grid-only] [--commands-only] [--capture-only] [--main-window-only] [--json-only]\n"
                "       [--memory-only] [--startup-only]\n"
                "       [--interchange-only [--keep-files FOLDER]]\n");
        return 2;
    }
    // Closing the main window writes the settings file beside the executable;
    // the benchmark leaves none behind.
    DeleteFileW(SettingsFilePath().c_str());

    // Commands, JSON, interchange and grid build their catalogues themselves. They return before
    // any scratch folder or generated file exists, and each one deletes the settings file again on
    // the way out.
    if (options.commandsOnly) {
        std::vector<BenchResult> results;
        BenchCommands(options, results);
        PrintResultTable(results);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    if (options.jsonOnly) {
        std::vector<BenchResult> results;
        BenchJson(options, results);
        PrintResultTable(results);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    if (options.interchangeOnly) {
        std::vector<BenchResult> results;
        BenchInterchange(options, options.keepFilesIn, results);
        PrintResultTable(results);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    if (options.gridOnly) {
        std::vector<BenchResult> results;
        BenchGridWindow(options.sizes, options, results);
        PrintResultTable(results);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }

    BenchFiles files;
    files.folder = MakeScratchFolder();
    files.empty = files.ForSize(0);
    printf("scratch folder: %ls\n", files.folder.c_str());

    // Thanks to the && short-circuit, once one file fails, no later size is written. A line is
    // still printed for every size, with a near-zero time for the sizes that were skipped.
    bool generated = WriteCatalogueFile(0, files.empty);
    for (int size : options.sizes) {
        double start = NowMs();
        generated = generated && WriteCatalogueFile(size, files.ForSize(size));
        printf("generated %d URLs in %s ms\n", size, FormatMs(NowMs() - start).c_str());
        fflush(stdout);
    }
    // A single failed size stops the program before any measurement, and the scratch folder is
    // removed first.
    if (!generated) {
        fprintf(stderr, "generating the catalogues failed\n");
        RemoveScratchFolder(files.folder);
        return 1;
    }

    std::vector<BenchResult> results;
    // Capture, memory, start-up and main-window inputs all need the generated files. Each runs
    // alone and cleans up the same way.
    if (options.captureOnly) {
        for (int size : options.sizes) BenchCapture(files, size, RunsFor(options, size), results);
        PrintResultTable(results);
        RemoveScratchFolder(files.folder);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    if (options.memoryOnly) {
        for (int size : options.sizes) BenchMemory(files, size, results);
        PrintResultTable(results);
        RemoveScratchFolder(files.folder);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    if (options.startupOnly) {
        BenchStartupAtSizes(files, options, results);
        PrintResultTable(results);
        RemoveScratchFolder(files.folder);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    if (options.mainWindowOnly) {
        BenchMainWindowInputs(files, options, results);
        PrintResultTable(results);
        RemoveScratchFolder(files.folder);
        DeleteFileW(SettingsFilePath().c_str());
        return 0;
    }
    // In the full run, load, save, start-up and grid rows run whatever the window flag says.
    // Capture and the window-based benchmarks run only unless --no-window was given. Interchange
    // always runs last.
    for (int size : options.sizes) BenchLoad(files, size, RunsFor(options, size), results);
    for (int size : options.sizes) BenchSave(files, size, RunsFor(options, size), options.diagnose, results);
    BenchStartup(files, options, results);
    for (int size : options.sizes) BenchGridRows(size, RunsFor(options, size), results);
    if (options.withWindow) {
        for (int size : options.sizes) BenchCapture(files, size, RunsFor(options, size), results);
        BenchGridWindow(options.sizes, options, results);
        BenchMainWindowInputs(files, options, results);
        BenchCommands(options, results);
        BenchJson(options, results);
    }
    // An empty folder means no bookmark files are kept. --keep-files reaches interchange only in
    // its own mode.
    BenchInterchange(options, L"", results);

    PrintResultTable(results);
    RemoveScratchFolder(files.folder);
    DeleteFileW(SettingsFilePath().c_str());
    return 0;
}
