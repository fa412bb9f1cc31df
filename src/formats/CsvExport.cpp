/*
 * Builds CSV text of every URL of the catalogue, group by group, with only the columns chosen in
 * the settings, and writes it to a file. Each field is quoted only when it holds a comma, quote or
 * line break. A field that a spreadsheet would take as a formula is prefixed with an apostrophe.
 * Rows come either cell by cell from `cellText` or all at once from `allCells` when the source
 * provides it. Lines end in CRLF, and the user is told the row count after writing.
 */
#include "formats/CsvExport.h"

#include <cstdio>
#include <vector>

#include "formats/ExportFile.h"
#include "model/AppState.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

// Indexed by column number; the group column's cells come from the group's name, not from the cell
// source.
constexpr const wchar_t* kHeaders[kCsvColumnCount] = {
    L"#",       L"Title", L"URL",         L"Tags",     L"Created", L"Updated",
    L"Valid",   L"Open Count", L"Last Opened", L"Reminder", L"Group",
};

bool AnyColumn(const std::array<bool, kCsvColumnCount>& columns) {
    for (bool chosen : columns)
        if (chosen) return true;
    return false;
}

// Spreadsheets run a cell that starts with one of these as a formula (tab
// and carriage return because some strip them and then see the next one).
bool LooksLikeFormula(std::wstring_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
        case L'=':
        case L'+':
        case L'-':
        case L'@':
        case L'\t':
        case L'\r': return true;
        default: return false;
    }
}

void AppendField(std::wstring& out, std::wstring_view text) {
    const bool guarded = LooksLikeFormula(text);
    // Unquoted when no comma, quote or line break occurs: "=1+1" becomes '=1+1.
    if (text.find_first_of(L",\"\r\n") == std::wstring_view::npos) {
        if (guarded) out += L'\'';
        out += text;
        return;
    }
    out += L'"';
    // The guard goes inside the quotes, and quotes are doubled: -x,"y" becomes "'-x,""y""".
    if (guarded) out += L'\'';
    for (wchar_t c : text) {
        if (c == L'"') out += L'"';
        out += c;
    }
    out += L'"';
}

void AppendHeader(std::wstring& out, const std::array<bool, kCsvColumnCount>& columns) {
    bool first = true;
    for (int column = 0; column < kCsvColumnCount; ++column) {
        if (!columns[column]) continue;
        if (!first) out += L',';
        first = false;
        AppendField(out, kHeaders[column]);
    }
    out += L"\r\n";
}

// One cell at a time through cellText.
void AppendRowsCellByCell(std::wstring& out, const std::array<bool, kCsvColumnCount>& columns,
                          const CsvCellSource& cells, int& rows) {
    for (const UrlGroup& group : g_app.groups) {
        for (const std::wstring& url : group.urls) {
            // The row number is looked up once per URL and passed to every cell of it.
            const int row = cells.rowOf(url);
            bool first = true;
            for (int column = 0; column < kCsvColumnCount; ++column) {
                if (!columns[column]) continue;
                if (!first) out += L',';
                first = false;
                if (column == kCsvGroupColumn)
                    AppendField(out, group.name);
                else
                    AppendField(out, cells.cellText(url, column, row));
            }
            out += L"\r\n";
            ++rows;
        }
    }
}

// Rows whose length sizes the whole text: growing a string of tens of
// megabytes by doubling copies it again and again.
constexpr size_t kSampleRows = 64;

// Every cell through allCells, each written into one reused scratch string.
void AppendRowsAtOnce(std::wstring& out, const std::array<bool, kCsvColumnCount>& columns,
                      const CsvCellSource& cells, int& rows) {
    std::vector<const std::wstring*> urls;
    // Pointers into the groups' strings, valid while the groups are not changed during the build.
    for (const UrlGroup& group : g_app.groups)
        for (const std::wstring& url : group.urls) urls.push_back(&url);
    // `index` below runs through the groups in the same order as this list, so it names the same
    // URL.
    const CsvRowCells cell = cells.allCells(urls);
    const size_t headerEnd = out.size();
    std::wstring text;
    size_t index = 0;
    for (const UrlGroup& group : g_app.groups) {
        for (size_t member = 0; member < group.urls.size(); ++member, ++index) {
            bool first = true;
            for (int column = 0; column < kCsvColumnCount; ++column) {
                if (!columns[column]) continue;
                if (!first) out += L',';
                first = false;
                if (column == kCsvGroupColumn) {
                    AppendField(out, group.name);
                } else {
                    text.clear();
                    cell(index, column, text);
                    AppendField(out, text);
                }
            }
            out += L"\r\n";
            // After the 64th row, and only when more rows follow, the text so far sets the space
            // for the rest. For example, 6400 characters of rows give 100 per row, and 10064 URLs
            // reserve 10000 × 100 × 9/8 = 1,125,000 more, an eighth as slack.
            if (index + 1 == kSampleRows && urls.size() > kSampleRows) {
                const size_t perRow = (out.size() - headerEnd) / kSampleRows;
                out.reserve(out.size() + (urls.size() - kSampleRows) * perRow * 9 / 8);
            }
        }
    }
    // Every URL makes one row, so the count is the list's size.
    rows = static_cast<int>(urls.size());
}

}  // namespace

const wchar_t* CsvColumnHeader(int index) {
    // Out-of-range indexes give an empty header rather than reading past the table.
    return index >= 0 && index < kCsvColumnCount ? kHeaders[index] : L"";
}

std::wstring CsvField(std::wstring_view text) {
    std::wstring out;
    AppendField(out, text);
    return out;
}

// Every URL of the catalogue, whatever the grid's filters show; a URL no row
// shows has the row -1, so its "#" cell is 0.
std::wstring BuildCsvText(const std::array<bool, kCsvColumnCount>& columns, const CsvCellSource& cells,
                          int& rows) {
    rows = 0;
    std::wstring out;
    AppendHeader(out, columns);
    // The batch path is taken whenever the source provides `allCells`.
    if (cells.allCells)
        AppendRowsAtOnce(out, columns, cells, rows);
    else
        AppendRowsCellByCell(out, columns, cells, rows);
    return out;
}

void ExportCsvTo(HWND owner, const std::wstring& path, const CsvCellSource& cells) {
    // Checked here as well because this entry is used without the column dialog.
    if (!AnyColumn(g_settings.csvColumns)) {
        ShowMessageBox(owner, L"No columns selected for export.", L"Vantrelix", MB_ICONWARNING);
        return;
    }
    int rows = 0;
    // A failed write ends here without the summary; the write reports its own outcome.
    if (!WriteExportFile(owner, path, BuildCsvText(g_settings.csvColumns, cells, rows))) return;
    wchar_t message[64];
    swprintf(message, 64, L"Exported %d URL(s) to CSV.", rows);
    ShowMessageBox(owner, message, L"Vantrelix Export", MB_ICONINFORMATION);
}

void ExportCsv(HWND owner, const CsvCellSource& cells) {
    // Cancelling the column chooser ends the export before any path is asked.
    if (!ChooseCsvColumns(owner)) return;
    if (!AnyColumn(g_settings.csvColumns)) {
        ShowMessageBox(owner, L"No columns selected for export.", L"Vantrelix", MB_ICONWARNING);
        return;
    }
    const std::optional<std::wstring> path = AskSaveFilePath(
        owner, {L"Vantrelix Export to CSV", {{L"CSV Files (*.csv)", L"*.csv"}, AllFilesFilter()}, L"csv"});
    if (path) ExportCsvTo(owner, *path, cells);
}
