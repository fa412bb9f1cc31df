#pragma once
// The grid's part of the CSV and bookmark HTML exports (commands 606, 611,
// 612): which URLs, in which order, under which group, and how each cell
// reads. The files themselves are written in formats/.
#include <windows.h>

#include <vector>

#include "formats/BookmarksHtml.h"
#include "formats/CsvExport.h"

// The selected rows' URLs in row order, each with its row's group.
std::vector<BookmarkLink> SelectedBookmarkLinks();
// The group's URLs in list order; empty when there is no such group.
std::vector<BookmarkLink> GroupBookmarkLinks(int groupId);
// Cells as the grid shows them now. The row index is built at its first
// use, so the source may be made before a dialog that outlasts a refresh.
CsvCellSource GridCsvCells();

void ExportCsvCommand(HWND window);
void ExportSelectedAsBookmarksHtml(HWND window);
// The group of the heading menu, else of the current row; nothing without one.
void ExportTargetGroupAsBookmarksHtml(HWND window);
