// The exports find every URL's values in one pass over the catalogue's maps
// instead of one search per cell. These tests hold that pass to the cell by
// cell route on a catalogue with every kind of attribute: the CSV text, each
// bookmark line and each URL of a JSON backup must come out the same, byte
// for byte, as where each URL's values are searched for on their own.
#include <array>
#include <string>
#include <vector>

#include "app/InterchangeCommands.h"
#include "formats/BackupDocument.h"
#include "formats/BookmarksHtml.h"
#include "formats/CsvExport.h"
#include "grid/GridState.h"
#include "grid_test_support.h"

namespace {

class ExportAllAtOnce : public GridRowsTest {
   protected:
    // Three groups of URLs with titles (empty, equal to the URL, with commas,
    // quotes and markup), tags, stamps (one that does not parse), verdicts,
    // open counts (negative too), reminders of every action and repeat, pins,
    // values of URLs that are in no group, a URL filed in a group but missing
    // from the URL set, and rows for only some of the URLs, one shown twice.
    void FillCatalogue(int perGroup) {
        std::vector<std::wstring> urls[3];
        for (int i = 0; i < 3 * perGroup; ++i) {
            // Keys that do not sort in group order, and share long prefixes.
            const std::wstring url = L"https://site" + std::to_wstring((i * 7919) % 97) + L".example/p/" +
                                     std::to_wstring(i) + (i % 11 == 0 ? L"?a=1&b=\"2\"" : L"");
            urls[i % 3].push_back(url);
            if (i % 5 != 0) EditCatalogue().titles[url] = i % 5 == 1 ? L"Title, \"quoted\" <b>" + std::to_wstring(i) + L"</b>"
                                                : i % 5 == 2 ? url
                                                : i % 5 == 3 ? std::wstring()
                                                             : L"=formula " + std::to_wstring(i);
            if (i % 3 == 0) EditCatalogue().urlTags[url] = {L"news", L"t" + std::to_wstring(i % 4)};
            if (i % 4 != 0) EditCatalogue().createdAt[url] = L"2024-0" + std::to_wstring(1 + i % 9) + L"-12 10:11:12";
            if (i % 13 == 0) EditCatalogue().createdAt[url] = L"not a time";
            if (i % 2 == 0) EditCatalogue().updatedAt[url] = L"2025-01-02 03:04:0" + std::to_wstring(i % 10);
            if (i % 6 == 1) EditCatalogue().validationStatus[url] = i % 12 == 1 ? L"\x2714 200" : L"\x2716 404";
            if (i % 7 != 0) EditCatalogue().openCounts[url] = i % 19 == 0 ? -3 : i * 13;
            if (i % 8 == 3) EditCatalogue().lastOpenedAt[url] = L"2025-06-07 08:09:10";
            if (i % 9 < 5) {
                EditCatalogue().reminderDates[url] = i % 9 == 4 ? std::wstring() : L"2026-01-0" + std::to_wstring(1 + i % 9) + L" 09:30";
                if (i % 7 != 6) EditCatalogue().reminderActions[url] = static_cast<ReminderAction>(i % 3);
                if (i % 5 != 4) EditCatalogue().reminderRepeats[url] = static_cast<ReminderRepeat>(i % 4);
            }
            if (i % 10 == 0) EditCatalogue().pinnedUrls.insert(url);
        }
        AddGroup(L"Work, \"main\"", urls[0]);
        const int second = AddGroup(L"<Reading>", urls[1]);
        AddGroup(L"Later", urls[2]);
        for (const wchar_t* stray : {L"https://aaa.example/", L"https://mmm.example/", L"https://zzz.example/"}) {
            EditCatalogue().titles[stray] = L"in no group";
            EditCatalogue().openCounts[stray] = 5;
            EditCatalogue().reminderDates[stray] = L"2026-02-02 10:00";
        }
        EditCatalogue().groups[1].urls.push_back(L"https://unlisted.example/");
        EditCatalogue().titles[L"https://unlisted.example/"] = L"Unlisted";
        EditCatalogue().createdAt[L"https://unlisted.example/"] = L"2023-03-03 03:03:03";
        for (size_t i = 0; i < urls[1].size(); i += 2) g_grid.visibleRows.push_back({second, urls[1][i]});
        g_grid.visibleRows.push_back({second, urls[1][0]});
    }
};

std::array<bool, kCsvColumnCount> Every() {
    std::array<bool, kCsvColumnCount> columns;
    columns.fill(true);
    return columns;
}

std::wstring CsvCellByCell(const std::array<bool, kCsvColumnCount>& columns, int& rows) {
    CsvCellSource cells = GridCsvCells();
    cells.allCells = nullptr;
    return BuildCsvText(columns, cells, rows);
}

// The link lines of a bookmark document, in order.
std::vector<std::wstring> LinkLines(const std::wstring& html) {
    std::vector<std::wstring> lines;
    for (size_t at = html.find(L"<DT><A "); at != std::wstring::npos; at = html.find(L"<DT><A ", at + 1))
        lines.push_back(html.substr(at, html.find(L"\r\n", at) - at));
    return lines;
}

// The URL objects of a backup document, in order.
std::vector<std::wstring> UrlObjects(const std::wstring& json) {
    std::vector<std::wstring> objects;
    const std::wstring open = L"        {\n          \"url\"", close = L"\n        }";
    for (size_t at = json.find(open); at != std::wstring::npos; at = json.find(open, at + 1))
        objects.push_back(json.substr(at, json.find(close, at) + close.size() - at));
    return objects;
}

// A catalogue of the one URL with the values the whole catalogue holds for it.
AppState CatalogueOfOne(const std::wstring& url) {
    AppState one;
    one.groups.push_back({});
    one.groups[0].urls = {url};
    one.allUrls = {url};
    auto copy = [&url](const auto& from, auto& to) {
        if (auto it = from.find(url); it != from.end()) to.insert(*it);
    };
    copy(EditCatalogue().titles, one.titles);
    copy(EditCatalogue().createdAt, one.createdAt);
    copy(EditCatalogue().updatedAt, one.updatedAt);
    copy(EditCatalogue().openCounts, one.openCounts);
    copy(EditCatalogue().lastOpenedAt, one.lastOpenedAt);
    copy(EditCatalogue().reminderDates, one.reminderDates);
    copy(EditCatalogue().reminderActions, one.reminderActions);
    copy(EditCatalogue().reminderRepeats, one.reminderRepeats);
    copy(EditCatalogue().urlTags, one.urlTags);
    if (EditCatalogue().pinnedUrls.count(url)) one.pinnedUrls.insert(url);
    return one;
}

}  // namespace

TEST_F(ExportAllAtOnce, CsvOfEveryColumnIsTheTextTheCellByCellRouteWrites) {
    FillCatalogue(200);
    ASSERT_TRUE(GridCsvCells().allCells);
    int rowsCellByCell = 0, rowsAtOnce = 0;
    const std::wstring expected = CsvCellByCell(Every(), rowsCellByCell);
    const std::wstring actual = BuildCsvText(Every(), GridCsvCells(), rowsAtOnce);
    EXPECT_EQ(rowsAtOnce, rowsCellByCell);
    EXPECT_EQ(rowsAtOnce, 601);
    EXPECT_EQ(actual, expected);
    // Every kind of cell is in there for the comparison to mean something.
    for (const wchar_t* part : {L"[Open] \U0001F501Daily", L"[Both]", L"[Notify] \U0001F501Monthly", L"news, t0",
                                L"\x2716 404", L",'-3,", L"\"Title, \"\"quoted\"\" <b>1</b>\"", L",'=formula 4,",
                                L"Unlisted", L"not a time", L",<Reading>\r\n", L"\"Work, \"\"main\"\"\"\r\n"})
        EXPECT_NE(actual.find(part), std::wstring::npos) << testing::PrintToString(std::wstring(part));
}

TEST_F(ExportAllAtOnce, CsvOfSomeColumnsIsTheTextTheCellByCellRouteWrites) {
    FillCatalogue(50);
    for (const std::array<int, 3>& chosen :
         {std::array<int, 3>{0, 3, 9}, std::array<int, 3>{1, 7, 10}, std::array<int, 3>{2, 4, 8}}) {
        std::array<bool, kCsvColumnCount> columns{};
        for (int column : chosen) columns[column] = true;
        int rowsCellByCell = 0, rowsAtOnce = 0;
        EXPECT_EQ(BuildCsvText(columns, GridCsvCells(), rowsAtOnce), CsvCellByCell(columns, rowsCellByCell));
        EXPECT_EQ(rowsAtOnce, rowsCellByCell);
    }
}

TEST_F(ExportAllAtOnce, EachBookmarkLineOfALargeExportIsTheLineOfThatUrlExportedAlone) {
    FillCatalogue(200);
    std::vector<BookmarkLink> links;
    for (const UrlGroup& group : EditCatalogue().groups)
        for (const std::wstring& url : group.urls) links.push_back({url, group.id});
    const std::vector<std::wstring> lines = LinkLines(BuildBookmarksHtml(links, L""));
    ASSERT_EQ(lines.size(), links.size());
    size_t dated = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        const std::vector<std::wstring> alone = LinkLines(BuildBookmarksHtml({links[i]}, L""));
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(lines[i], alone[0]) << testing::PrintToString(links[i].url);
        dated += lines[i].find(L"ADD_DATE") != std::wstring::npos;
    }
    EXPECT_GT(dated, 0u);
    EXPECT_LT(dated, links.size());
}

TEST_F(ExportAllAtOnce, EachUrlOfAJsonBackupIsTheObjectOfABackupOfThatUrlAlone) {
    FillCatalogue(200);
    const std::vector<std::wstring> objects = UrlObjects(BuildJsonBackup(EditCatalogue()));
    std::vector<const std::wstring*> urls;
    for (const UrlGroup& group : EditCatalogue().groups)
        for (const std::wstring& url : group.urls) urls.push_back(&url);
    ASSERT_EQ(objects.size(), urls.size());
    size_t pinned = 0;
    for (size_t i = 0; i < urls.size(); ++i) {
        const std::vector<std::wstring> alone = UrlObjects(BuildJsonBackup(CatalogueOfOne(*urls[i])));
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(objects[i], alone[0]) << testing::PrintToString(*urls[i]);
        pinned += objects[i].find(L"\"pinned\"") != std::wstring::npos;
    }
    EXPECT_EQ(pinned, EditCatalogue().pinnedUrls.size());
}
