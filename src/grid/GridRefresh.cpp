#include "grid/GridState.h"

#include "grid/CellEditor.h"
#include "grid/Columns.h"
#include "grid/RefreshBatch.h"
#include "grid/RowTextCache.h"
#include "grid/VisibleRows.h"

GridState g_grid;
HWND g_gridWindow = nullptr;

static bool GridExists() { return g_gridWindow && IsWindow(g_gridWindow); }

void ResetGridViewState() {
    g_grid.selectedUrls.clear();
    g_grid.collapsedGroups.clear();
    g_grid.focusRow = -1;
    g_grid.topLine = 0;
}

// An open in-place editor follows its URL's row, which the rebuild may have
// moved, or closes when the row is gone from the page.
void RefreshGrid() {
    if (!GridExists() || GridRefreshBatch::Defer()) return;
    RebuildVisibleRows();
    UpdateScrollBars();
    UpdateStatusBar();
    RepositionInlineEdit();
    InvalidateRect(g_gridWindow, nullptr, FALSE);
}

// A new size of the window changes neither the catalogue nor the filters:
// the rows are filtered again from what the last rebuild kept (which finds
// them current and leaves them), so a resize step neither drops the folded
// search texts nor copies the rows.
void RefreshGridForNewSize() {
    if (!GridExists() || GridRefreshBatch::Defer()) return;
    RefilterVisibleRows();
    UpdateScrollBars();
    UpdateStatusBar();
    RepositionInlineEdit();
    InvalidateRect(g_gridWindow, nullptr, FALSE);
}

// Titles stream in by the thousand while downloads run; rebuilding 100,000
// rows for each turn of them would keep the window from answering. Without a
// search or a sort by title, a title decides neither which rows show nor
// their order, nor any automatic width: the rows stay, the folded texts are
// patched when next needed, and the grid paints the new cells.
void RefreshGridForTitles() {
    if (!GridExists()) return;
    if (RowsDependOnTitles()) {
        RefreshGrid();
        return;
    }
    TakeInNotedTitles();
    InvalidateRect(g_gridWindow, nullptr, FALSE);
}

void RefreshGridWithColumns() {
    if (!GridExists()) return;
    RebuildVisibleRows();
    AutoSizeColumns();
    UpdateScrollBars();
    UpdateStatusBar();
    RepositionInlineEdit();
    InvalidateRect(g_gridWindow, nullptr, FALSE);
}

