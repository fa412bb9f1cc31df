/*
 * Answers selection questions about the grid's visible rows from the set of selected URL texts: a
 * row is selected when its URL is in the set, so the selection outlives filtering and reordering
 * of rows. The focus row is checked on each read and moved to the first selected row once its URL
 * has left the set. The count of selected visible rows is kept together with the rows generation,
 * data pointer, row count and selection size it was taken for; any mismatch forces a recount.
 * SelectOnlyRow and ToggleRowSelection update that count directly, then refresh the status bar,
 * which reads it.
 */
#include "grid/Selection.h"

#include "grid/GridState.h"
#include "grid/UrlSetProbe.h"

static bool RowExists(int row) { return row >= 0 && row < static_cast<int>(g_grid.visibleRows.size()); }

bool IsRowSelected(int row) {
    return RowExists(row) && g_grid.selectedUrls.count(g_grid.visibleRows[row].url) != 0;
}

std::vector<int> GetSelectedRows() {
    std::vector<int> rows;
    // An empty selection skips the walk over every row.
    if (g_grid.selectedUrls.empty()) return rows;
    const int count = static_cast<int>(g_grid.visibleRows.size());
    for (int row = 0; row < count; ++row)
        if (IsRowSelected(row)) rows.push_back(row);
    return rows;
}

// Selected URLs that no filter lets through stay selected but are left out:
// commands act only on what the user can see.
std::vector<std::wstring> GetSelectedUrls() {
    std::vector<std::wstring> urls;
    for (int row : GetSelectedRows()) urls.push_back(g_grid.visibleRows[row].url);
    return urls;
}

// A focus on a row that is no longer selected (the selection changed under
// it) moves to the first selected row, and stays there.
int GetFocusRow() {
    if (g_grid.focusRow >= 0 && IsRowSelected(g_grid.focusRow)) return g_grid.focusRow;
    int first = -1;
    const int count = static_cast<int>(g_grid.visibleRows.size());
    for (int row = 0; row < count && first < 0; ++row)
        if (IsRowSelected(row)) first = row;
    // The moved focus is stored, so later calls return it at once while it stays selected.
    g_grid.focusRow = first;
    return first;
}

namespace {

bool KeptCountIsCurrent(const GridState::SelectedRowCount& kept) {
    // A row list that was replaced or resized under the same generation fails the pointer or size
    // check and is counted again.
    return kept.known && kept.generation == g_grid.rowsGeneration && kept.rowsData == g_grid.visibleRows.data() &&
           kept.rowCount == g_grid.visibleRows.size() && kept.selectedSize == g_grid.selectedUrls.size();
}

}  // namespace

size_t RecountSelectedVisibleRows() {
    const UrlSetProbe probe(g_grid.selectedUrls);
    if (probe.Empty()) return 0;
    size_t count = 0;
    // Holds gives a bool, added as 0 or 1.
    for (const VisibleRow& row : g_grid.visibleRows) count += probe.Holds(row.url);
    return count;
}

void KeepSelectedVisibleRows(size_t count) {
    auto& kept = g_grid.selectedRowCount;
    kept.known = true;
    kept.count = count;
    kept.generation = g_grid.rowsGeneration;
    kept.rowsData = g_grid.visibleRows.data();
    kept.rowCount = g_grid.visibleRows.size();
    kept.selectedSize = g_grid.selectedUrls.size();
}

size_t CountSelectedVisibleRows() {
    if (!KeptCountIsCurrent(g_grid.selectedRowCount)) KeepSelectedVisibleRows(RecountSelectedVisibleRows());
    return g_grid.selectedRowCount.count;
}

void SelectOnlyRow(int row) {
    g_grid.selectedUrls.clear();
    g_grid.focusRow = -1;
    if (RowExists(row)) {
        g_grid.selectedUrls.insert(g_grid.visibleRows[row].url);
        g_grid.focusRow = row;
    }
    // The row list holds each filed URL once: one selected URL is one row.
    KeepSelectedVisibleRows(g_grid.selectedUrls.size());
    UpdateStatusBar();
}

void ToggleRowSelection(int row) {
    if (!RowExists(row)) return;
    const bool wasCurrent = KeptCountIsCurrent(g_grid.selectedRowCount);
    // Used only when wasCurrent; otherwise the count is left to the next recount.
    const size_t before = g_grid.selectedRowCount.count;
    const std::wstring& url = g_grid.visibleRows[row].url;
    // A failed insert means the URL was already selected, so the toggle removes it: a kept count
    // of 3 becomes 2, or 4 after an insert.
    if (g_grid.selectedUrls.insert(url).second) {
        g_grid.focusRow = row;
        if (wasCurrent) KeepSelectedVisibleRows(before + 1);
    } else {
        g_grid.selectedUrls.erase(url);
        if (wasCurrent) KeepSelectedVisibleRows(before - 1);
        if (g_grid.focusRow == row) {
            g_grid.focusRow = -1;
            // Picks the first selected row, or -1 when none is left.
            GetFocusRow();
        }
    }
    UpdateStatusBar();
}
