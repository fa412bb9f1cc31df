#pragma once
// The catalogue as CSV: one row per URL, in group and list order, with the
// columns the user picks each time (remembered in the settings).
#include <windows.h>

#include <array>
#include <functional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

// Index 10 of the CSV columns: the name of the URL's group. Indexes 0 to 9
// are the grid's columns.
inline constexpr int kCsvGroupColumn = 10;

// "#", "Title", ... "Reminder", "Group"; empty for an index out of range.
const wchar_t* CsvColumnHeader(int index);

// Appends the text of one cell (columns 0 to 9) of an export's i-th URL.
using CsvRowCells = std::function<void(std::size_t index, int column, std::wstring& text)>;

// How the grid shows a URL, given by the window layer: the URL's row among
// the visible rows (-1 when none shows it) and a cell's text for that row.
// allCells, when given, yields the same texts for a whole export at once:
// it is handed every URL in the order they are written (and must not keep
// the list), so that their values can be found in one pass instead of one
// search per cell.
struct CsvCellSource {
    std::function<int(const std::wstring& url)> rowOf;
    std::function<std::wstring(const std::wstring& url, int column, int row)> cellText;
    std::function<CsvRowCells(const std::vector<const std::wstring*>& urls)> allCells = nullptr;
};

// A field as written: quoted (quotes doubled) when it holds a comma, a quote,
// a carriage return or a line feed. A text a spreadsheet would take for a
// formula (first character =, +, -, @, tab or carriage return) gets a
// leading apostrophe, so that it is shown as the text it is.
std::wstring CsvField(std::wstring_view text);

// The whole file: the header and one line per URL, every line ending in
// CR LF; `rows` receives the number of URL lines.
std::wstring BuildCsvText(const std::array<bool, kCsvColumnCount>& columns, const CsvCellSource& cells,
                          int& rows);

// The column chooser: true when the user confirmed a choice, which is then
// stored in the settings and saved; false, changing nothing, on cancel.
bool ChooseCsvColumns(HWND owner);

// Writes the catalogue with the stored column choice and tells the user.
void ExportCsvTo(HWND owner, const std::wstring& path, const CsvCellSource& cells);
// The command: the column chooser, then the path, then ExportCsvTo.
void ExportCsv(HWND owner, const CsvCellSource& cells);
