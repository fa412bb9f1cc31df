#include <gtest/gtest.h>

#include <algorithm>

#include "GuiFixture.h"
#include "grid/Columns.h"
#include "grid/GridState.h"
#include "grid/SearchBox.h"
#include "grid/VisibleRows.h"

namespace {

}  // namespace

// Automatic widths come from the widest "Title" cell and URL; ASCII texts
// are summed from character widths, others measured: both must agree with
// measuring every text.
TEST_F(MainWindowTest, AutomaticWidthsFollowTheWidestTexts) {
    StartWindow();
    std::vector<std::wstring> urls = {
        L"https://a.example/short",
        L"https://wide.example/WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
        L"https://narrow.example/iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
        L"https://\u00e9t\u00e9.example/caf\u00e9/\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9",
        L"https://kerning.example/AVAVAVAV To Ta We"};
    for (const auto& url : urls) AddUrlToGroup(DefaultGroupId(), url);
    EditCatalogue().titles[urls[0]] = L"A title with Kerning: AVA To Ta WAVE \u00c9t\u00e9 \u2714";
    EditCatalogue().titles[urls[1]] = L"";  // empty: the URL stands in
    g_settings.columnWidthsValid = false;
    RefreshGridWithColumns();

    std::vector<std::wstring> titleCells;
    for (const auto& url : urls) titleCells.push_back(GetCellText(url, ColumnId::Title, -1));
    const int title = std::max(WidestMeasuredText(titleCells) + 40, 120);
    int url = std::max(WidestMeasuredText(urls) + 16, 200);
    RECT client;
    GetClientRect(g_gridWindow, &client);
    const int room = client.right - GetSystemMetrics(SM_CXVSCROLL);
    const int fixed = 770;
    if (title + url + fixed < room) url = room - title - fixed;
    EXPECT_EQ(g_settings.columnWidths[ColumnId::Title], title);
    EXPECT_EQ(g_settings.columnWidths[ColumnId::Url], url);
    EXPECT_EQ(g_settings.columnWidths[ColumnId::Tags], 100);

    // With a search on, the widths measured for the columns take only the
    // rows it shows.
    SetWindowTextW(g_searchEdit, L"short");
    RefreshGridWithColumns();
    ASSERT_GT(g_grid.visibleRows.size(), 0u);
    ASSERT_LT(g_grid.visibleRows.size(), urls.size());
    std::vector<std::wstring> shownUrls, shownTitles;
    for (const VisibleRow& row : g_grid.visibleRows) {
        shownUrls.push_back(row.url);
        shownTitles.push_back(GetCellText(row.url, ColumnId::Title, -1));
    }
    const int shownTitle = std::max(WidestMeasuredText(shownTitles) + 40, 120);
    int shownUrl = std::max(WidestMeasuredText(shownUrls) + 16, 200);
    if (shownTitle + shownUrl + fixed < room) shownUrl = room - shownTitle - fixed;
    EXPECT_EQ(g_settings.columnWidths[ColumnId::Title], shownTitle);
    EXPECT_EQ(g_settings.columnWidths[ColumnId::Url], shownUrl);
}
