#pragma once
// The grid's selection model: rows are indices into g_grid.visibleRows, the
// selection is the set of selected URL texts, the focus one row index.
#include <string>
#include <vector>

bool IsRowSelected(int row);
std::vector<int> GetSelectedRows();
std::vector<std::wstring> GetSelectedUrls();
int GetFocusRow();
void SelectOnlyRow(int row);
// Adds the row's URL and focuses it, or removes it and moves the focus to the
// first selected row when it had the focus.
void ToggleRowSelection(int row);

// Visible rows whose URL is selected (hidden selected URLs do not count).
// Kept as the rows and the selection change, so the status bar can ask after
// every input; counted afresh only when the rows or the selection changed
// outside the functions that keep it.
size_t CountSelectedVisibleRows();
// Records the count for the current rows and selection.
void KeepSelectedVisibleRows(size_t count);
// The count from a walk over every visible row, whatever is kept.
size_t RecountSelectedVisibleRows();
