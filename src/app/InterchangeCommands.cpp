/*
 * Supplies the grid's side of the CSV and bookmark HTML exports: which URLs go out, with which
 * group, and how each CSV cell reads. GridCsvCells hands out three callbacks that share one
 * VisibleRowIndex, which is built from g_grid.visibleRows only when the exporter first asks for a
 * row. The third callback looks up each URL's row and catalogue values once, in export order. It
 * then returns a cell writer that reads those results back by position.
 */
#include "app/InterchangeCommands.h"

#include <memory>
#include <vector>
#include <string_view>
#include <unordered_map>

#include "app/GroupTagCommands.h"
#include "grid/CellValues.h"
#include "grid/Columns.h"
#include "grid/GridState.h"
#include "grid/Selection.h"
#include "model/AppState.h"

namespace {

// Row of each visible URL (its first row), built in one walk over the rows.
class VisibleRowIndex {
   public:
    // The first lookup builds the whole map; a URL with no visible row gives -1.
    int Find(const std::wstring& url) {
        if (!built_) Build();
        auto it = rowOf_.find(url);
        return it == rowOf_.end() ? -1 : it->second;
    }

   private:
    void Build() {
        built_ = true;
        rowOf_.reserve(g_grid.visibleRows.size());
        // emplace keeps the first entry when a URL shows twice, which is why Find gives a URL's
        // first row.
        for (size_t row = 0; row < g_grid.visibleRows.size(); ++row)
            rowOf_.emplace(g_grid.visibleRows[row].url.view(), static_cast<int>(row));
    }
    bool built_ = false;
    std::unordered_map<std::wstring_view, int> rowOf_;
};

}  // namespace

std::vector<BookmarkLink> SelectedBookmarkLinks() {
    std::vector<BookmarkLink> links;
    for (int row : GetSelectedRows()) links.push_back({g_grid.visibleRows[row].url, g_grid.visibleRows[row].groupId});
    return links;
}

std::vector<BookmarkLink> GroupBookmarkLinks(int groupId) {
    std::vector<BookmarkLink> links;
    if (const UrlGroup* group = FindGroupById(groupId))
        for (const std::wstring& url : group->urls) links.push_back({url, groupId});
    return links;
}

namespace {

// One export's URLs in the order they are written, each with its row and its
// values, read in that order when the text is built.
struct ExportedUrl {
    const std::wstring* url;
    int row;
    UrlValues values;
};

}  // namespace

CsvCellSource GridCsvCells() {
    auto rows = std::make_shared<VisibleRowIndex>();
    return {[rows](const std::wstring& url) { return rows->Find(url); },
            [](const std::wstring& url, int column, int row) { return GetCellText(url, column, row); },
            [rows](const std::vector<const std::wstring*>& urls) -> CsvRowCells {
                const CatalogueUrlValues catalogue(g_app);
                auto exported = std::make_shared<std::vector<ExportedUrl>>();
                exported->reserve(urls.size());
                // Rows and values are looked up once per URL here, so writing each cell later
                // costs only an index into the vector.
                for (const std::wstring* url : urls) exported->push_back({url, rows->Find(*url), catalogue.Find(*url)});
                // index is the URL's position in the urls vector given above; the shared pointer
                // keeps the looked-up results alive for as long as the writer lives.
                return [exported](size_t index, int column, std::wstring& text) {
                    const ExportedUrl& e = (*exported)[index];
                    AppendCellText(text, *e.url, e.values, column, e.row);
                };
            }};
}

void ExportCsvCommand(HWND window) { ExportCsv(window, GridCsvCells()); }

void ExportSelectedAsBookmarksHtml(HWND window) { ExportBookmarksHtml(window, SelectedBookmarkLinks(), L""); }

void ExportTargetGroupAsBookmarksHtml(HWND window) {
    const UrlGroup* group = FindGroupById(TargetGroupId());
    if (!group) return;
    const std::wstring name = group->name;
    ExportBookmarksHtml(window, GroupBookmarkLinks(group->id), name);
}
