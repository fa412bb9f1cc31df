// A sort by "Title" or "URL" keeps each group's sorted order with the folded
// texts, and a later click on the header walks it (descending by walking its
// runs of equal texts backwards). The rows must be exactly those of a stable
// sort by CompareCellTexts, ties in group order, in both directions, with and
// without a search, before and after a change of the catalogue.
#include <gtest/gtest.h>

#include <algorithm>

#include "grid/Columns.h"
#include "grid/RowTextCache.h"
#include "grid/VisibleRows.h"
#include "grid_test_support.h"
#include "model/UrlTextChanges.h"

namespace {

class SortOrderKeptTest : public GridRowsTest {};

// What the rows must be: each group's URLs that the search lets through,
// stable-sorted with the sort predicate.
std::vector<std::wstring> ExpectedRows(const std::wstring& search) {
    std::vector<std::wstring> rows;
    for (const UrlGroup& group : EditCatalogue().groups) {
        std::vector<std::wstring> shown;
        for (const std::wstring& url : group.urls) {
            std::wstring title = GetCellText(url, ColumnId::Title, -1);
            std::wstring key = search, u = url;
            for (auto* text : {&title, &key, &u})
                for (wchar_t& c : *text)
                    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
            if (key.empty() || title.find(key) != std::wstring::npos || u.find(key) != std::wstring::npos)
                shown.push_back(url);
        }
        std::stable_sort(shown.begin(), shown.end(), CompareCellTexts);
        rows.insert(rows.end(), shown.begin(), shown.end());
    }
    return rows;
}

}  // namespace

TEST_F(SortOrderKeptTest, KeptSortedOrderGivesTheRowsOfAStableSortInBothDirections) {
    AddGroup(L"First", {L"https://e.example/5", L"https://B.example/1", L"https://c.example/3",
                        L"https://b.example/2", L"https://a.example/4", L"https://d.example/6"});
    AddGroup(L"Second", {L"https://z.example/1", L"https://y.example/2", L"https://x.example/3"});
    // Equal texts in other cases, an empty title (the URL stands in), and
    // titles that are prefixes of each other.
    EditCatalogue().titles = {{L"https://e.example/5", L"Same"},  {L"https://B.example/1", L"same"},
                    {L"https://c.example/3", L"Apple"}, {L"https://b.example/2", L"SAME"},
                    {L"https://a.example/4", L""},      {L"https://d.example/6", L"App"},
                    {L"https://z.example/1", L"b"},     {L"https://y.example/2", L"B"}};
    struct Step {
        int column;
        bool ascending;
        const wchar_t* search;
    };
    const Step steps[] = {
        {ColumnId::Title, true, L""},  {ColumnId::Title, false, L""}, {ColumnId::Title, true, L""},
        {ColumnId::Url, true, L""},    {ColumnId::Url, false, L""},   {ColumnId::Title, false, L"a"},
        {ColumnId::Title, true, L"e"}, {ColumnId::Url, false, L"b"},  {ColumnId::Title, false, L""},
    };
    RebuildVisibleRows();
    for (int round = 0; round < 3; ++round) {
        for (const Step& step : steps) {
            g_settings.sortColumn = step.column;
            g_settings.sortAscending = step.ascending;
            RefilterVisibleRowsWithSearch(step.search);
            EXPECT_EQ(VisibleUrls(), ExpectedRows(step.search))
                << "round " << round << ", column " << step.column << (step.ascending ? " up" : " down")
                << ", search " << testing::PrintToString(std::wstring(step.search));
        }
        if (round == 0) {
            // A title changes the way an edit changes it, then the rows are
            // rebuilt: the first group is sorted again, the second kept.
            EditCatalogue().titles[L"https://c.example/3"] = L"same";
            NoteUrlTextChanged(L"https://c.example/3");
        } else if (round == 1) {
            // A capture files a URL into the first group: the second group's
            // kept order moves one entry along.
            const std::wstring captured = L"https://A.example/7";
            EditCatalogue().groups[0].urls.insert(EditCatalogue().groups[0].urls.begin() + 2, captured);
            EditCatalogue().allUrls.insert(captured);
            EditCatalogue().titles[captured] = L"Same";
            NoteUrlTextChanged(captured);
        }
        RebuildVisibleRows();
    }
}
