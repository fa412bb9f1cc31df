#pragma once
// The measurements. Each takes the generated database of its size (never
// modified: runs work on fresh copies in the scratch folder) and appends its
// rows to the result table.
#include <string>
#include <vector>

#include "BenchSupport.h"

struct BenchFiles {
    std::wstring folder;
    std::wstring empty;  // the schema and nothing else
    std::wstring ForSize(int size) const;
    std::wstring Work() const { return folder + L"\\work.db"; }
};

void BenchLoad(const BenchFiles& files, int size, int runs, std::vector<BenchResult>& results);
void BenchSave(const BenchFiles& files, int size, int runs, bool diagnose, std::vector<BenchResult>& results);
// Sizes 0 (empty file), 10,000 and 100,000; skipped unless both are generated.
void BenchStartup(const BenchFiles& files, const BenchOptions& options, std::vector<BenchResult>& results);
// Start-up at each size, each start in a new process of this program; at
// 1,000,000 against the start-up at 100,000.
void BenchStartupAtSizes(const BenchFiles& files, const BenchOptions& options, std::vector<BenchResult>& results);
// The other end of one such start: `kind` is "load" (the catalogue alone) or
// "window" (InitInstance); prints its time in milliseconds.
int StartupChild(const BenchFiles& files, int size, const std::string& kind);
// Search keystroke, sorted rebuild and display lines on a generated catalogue.
void BenchGridRows(int size, int runs, std::vector<BenchResult>& results);
// Paint, mouse move and arrow key in the real grid window at each size; the
// smallest size is every row's baseline.
void BenchGridWindow(const std::vector<int>& sizes, const BenchOptions& options, std::vector<BenchResult>& results);
void BenchCapture(const BenchFiles& files, int size, int runs, std::vector<BenchResult>& results);
// Search keystrokes, arrow keys, clicks, wheel, header sort clicks and resize
// steps in the real main window with every URL validated, median and slowest
// at each size; the smallest size is the baseline.
void BenchMainWindowInputs(const BenchFiles& files, const BenchOptions& options, std::vector<BenchResult>& results);
// Opening the menus and the reminder check on a catalogue of 100,000 URLs in
// 1,000 groups with 1,000 tags and 10,000 reminders.
void BenchCommands(const BenchOptions& options, std::vector<BenchResult>& results);

// Chromium import (10,000 bookmarks in one folder, 100,000 in 500) into the
// real main window, and the JSON export of the result.
void BenchJson(const BenchOptions& options, std::vector<BenchResult>& results);
// Firefox bookmark import of 10,000 and 100,000 bookmarks and the CSV and
// bookmark HTML exports of 10,000 and 100,000 URLs. With a folder, the
// generated bookmark files are written there and kept (for a peer program).
void BenchInterchange(const BenchOptions& options, const std::wstring& keepFilesIn, std::vector<BenchResult>& results);

// Main window plumbing shared by start-up and capture.
// Resident size of the main window with its catalogue, and of its largest
// structures.
void BenchMemory(const BenchFiles& files, int size, std::vector<BenchResult>& results);
void PrepareMainWindowClass();
bool StartMainWindow();
void CloseMainWindow();
