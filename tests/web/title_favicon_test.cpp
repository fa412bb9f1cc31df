// Page titles and favicons downloaded in the background from the local
// stand-in, applied on the GUI thread, saved, and reloaded at the next start.
#include <gtest/gtest.h>

#include "FoldedTextsCheck.h"
#include "WebStandIn.h"
#include "WebWindowTest.h"
#include "grid/Columns.h"
#include "grid/GridState.h"
#include "grid/SearchBox.h"
#include "grid/VisibleRows.h"
#include "grid/RowTextCache.h"
#include "net/FaviconFetch.h"
#include "net/ReplyCutOff.h"
#include "net/WebWorkers.h"
#include "storage/Database.h"
#include "storage/FetchedWrites.h"
#include "storage/StoredRows.h"
#include "ui/FaviconImages.h"

namespace {

using TitleFetchTest = WebWindowTest;

TEST_F(TitleFetchTest, PagesOverHttpAndHttpsGiveTheirCleanedTitlesAndTheDatabaseKeepsThem) {
    StartWebWindow();
    struct Case {
        std::wstring url;
        std::wstring title;
    };
    std::vector<Case> cases;
    for (auto url : {PlainUrl, SecureUrl}) {
        cases.push_back({url(L"/title/utf8"), L"Gr\u00fc\u00dfe aus K\u00f6ln \u2013 caf\u00e9"});
        cases.push_back({url(L"/title/latin1"), L"Caf\u00e9 Z\u00fcrich"});
        cases.push_back({url(L"/title/entities"), L"A & B <C> \"D\" 'E' F <"});
        cases.push_back({url(L"/title/control"), L"Tab herebell[31m and\r\nbreak"});
        cases.push_back({url(L"/missing"), L"Not here"});
        cases.push_back({url(L"/title/none"), url(L"/title/none")});
    }
    cases.push_back({RefusedUrl(L"/page"), RefusedUrl(L"/page")});
    cases.push_back({L"mailto:someone@mail.example", L"mailto:someone@mail.example"});
    for (const Case& c : cases) ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), c.url));

    ASSERT_TRUE(WaitForFetches());
    for (const Case& c : cases) {
        EXPECT_EQ(EditCatalogue().titles[c.url], c.title) << c.url;
        // A title that only repeats the URL is stored as none (and asked for
        // again at the next start).
        EXPECT_EQ(StoredTitle(c.url), c.title == c.url ? L"" : c.title) << c.url << " is saved with the batch";
    }
}

// Each reply is cut off within its byte limit or read budget, and closing it
// reads no more of it: a body declared 10 GiB long, or chunks streamed for
// ever, would otherwise keep a web worker reading after the title was taken.
TEST_F(TitleFetchTest, HostileRepliesEndInBoundedTimeAndGiveTheUrlAsTitle) {
    ASSERT_TRUE(InstallReplyWatch()) << "nothing could end these replies early";
    StartWebWindow();
    const std::wstring urls[] = {PlainUrl(L"/hostile/trickle"), PlainUrl(L"/hostile/endless"),
                                 PlainUrl(L"/hostile/huge"), PlainUrl(L"/hostile/chunked"),
                                 SecureUrl(L"/hostile/chunked"), SecureUrl(L"/hostile/binary"),
                                 PlainUrl(L"/hostile/pause-huge"), SecureUrl(L"/hostile/pause-chunked"),
                                 PlainUrl(L"/hang")};
    for (const auto& url : urls) ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    // A liveness bound, not a speed goal: each reply is cut off within its
    // read budget, but the stand-in streams at full speed on shared cores.
    ASSERT_TRUE(WaitForFetches(90000)) << "every download ended";
    for (const auto& url : urls) EXPECT_EQ(EditCatalogue().titles[url], url);
}

// The in-place editor or undo may give the URL a title while its page is
// still downloading; the user's title wins.
TEST_F(TitleFetchTest, ATitleGivenWhileThePageDownloadsIsNotOverwritten) {
    StartWebWindow();
    const std::wstring typed = PlainUrl(L"/slow?ms=1500&n=1");
    const std::wstring untouched = PlainUrl(L"/slow?ms=1500&n=2");
    ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), typed));
    ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), untouched));
    ASSERT_EQ(TitlesInFlight(), 2u);
    EditCatalogue().titles[typed] = L"My own title";

    ASSERT_TRUE(WaitForFetches());
    EXPECT_EQ(EditCatalogue().titles[typed], L"My own title");
    EXPECT_EQ(EditCatalogue().titles[untouched], L"Slow page");
}

// Arriving titles decide nothing about the rows unless a search or a sort by
// title ties the rows to them: the rows then follow the titles; otherwise the
// rows stay as they were built and only the folded texts take the titles in.
TEST_F(TitleFetchTest, ArrivingTitlesMoveRowsOnlyWhenASearchOrATitleSortDependsOnThem) {
    struct Case {
        const wchar_t* name;
        int sortColumn;
        const wchar_t* search;
        // Indices into the URLs b, c, a as filed. Sorted by title, an untitled
        // row sorts by its URL: "http..." before "other" before "page".
        std::vector<int> rowsBefore, rowsAfter;
        bool rebuilt;
    };
    const Case cases[] = {
        {L"plain", -1, L"", {0, 1, 2}, {0, 1, 2}, false},
        {L"search", -1, L"page", {}, {0, 1}, true},
        {L"title-sort", ColumnId::Title, L"", {0, 1, 2}, {2, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.name);
        g_settings.sortColumn = c.sortColumn;
        g_settings.sortAscending = true;
        StartWebWindow();
        const std::wstring prefix = L"/host/" + std::wstring(c.name) + L"-";
        const std::wstring urls[] = {PlainUrl(prefix + L"b"), PlainUrl(prefix + L"c"), PlainUrl(prefix + L"a")};
        // Typed by the user before filing: sorts after the URLs that stand for
        // missing titles, and before the fetched "Page ..." ones.
        EditCatalogue().titles[urls[2]] = L"Other";
        for (const auto& url : urls) ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
        SetWindowTextW(g_searchEdit, c.search);
        RefreshGrid();
        const auto rowsNow = [&] {
            std::vector<int> rows;
            for (const VisibleRow& row : g_grid.visibleRows)
                for (int i = 0; i < 3; ++i)
                    if (row.url == urls[i]) rows.push_back(i);
            return rows;
        };
        ASSERT_EQ(rowsNow(), c.rowsBefore);
        const RowTextCache* texts = &CurrentRowTexts();
        const unsigned generation = g_grid.rowsGeneration;

        ASSERT_TRUE(WaitForFetches());
        ASSERT_EQ(EditCatalogue().titles[urls[0]], L"Page " + std::wstring(c.name) + L"-b");
        EXPECT_EQ(rowsNow(), c.rowsAfter);
        EXPECT_EQ(g_grid.rowsGeneration != generation, c.rebuilt) << "rows built again";
        if (!c.rebuilt) {
            EXPECT_EQ(g_grid.rowTexts.get(), texts) << "the folded texts were dropped, not patched";
        }
        // Kept or patched, the folded texts are those of a fresh fold.
        ExpectSameFoldedTexts(CurrentRowTexts(), *BuildRowTextsAfresh());
        SetWindowTextW(g_searchEdit, L"");
        CloseWindow();
    }
}

TEST_F(TitleFetchTest, BlockingFormsFetchOnceAndStore) {
    StartWebWindow();
    const std::wstring url = SecureUrl(L"/title/entities");
    EXPECT_EQ(FetchTitleNow(url), L"A & B <C> \"D\" 'E' F <");
    EXPECT_EQ(EditCatalogue().titles[url], L"A & B <C> \"D\" 'E' F <");
    EditCatalogue().titles[url] = L"Kept";
    EXPECT_EQ(FetchTitleNow(url), L"Kept") << "a URL with a title is not fetched again";

    const int index = FetchFaviconNow(L"https://now.ico.test/page");
    EXPECT_GT(index, 0);
    EXPECT_EQ(FetchFaviconNow(L"http://now.ico.test/other"), index);
    EXPECT_EQ(StandInCount(L"favicon:now.ico.test"), 1);
    EXPECT_EQ(FetchFaviconNow(L"mailto:a@now.ico.test"), 0);
    EXPECT_EQ(StoredIconHosts(), L"now.ico.test");
}

// With title downloads off, the blocking form contacts no page either.
TEST_F(TitleFetchTest, BlockingFormAsksNothingWhileTitleDownloadsAreOff) {
    g_settings.fetchPageTitles = false;
    StartWebWindow();
    const std::wstring url = PlainUrl(L"/title/utf8?off");
    const int asked = StandInCount(L"/title/utf8");
    EXPECT_EQ(FetchTitleNow(url), url);
    EXPECT_EQ(EditCatalogue().titles.count(url), 0u) << "no title stored, so one comes once downloads are on";
    EXPECT_EQ(StandInCount(L"/title/utf8"), asked);

    g_settings.fetchPageTitles = true;
    EXPECT_EQ(FetchTitleNow(url), L"Gr\u00fc\u00dfe aus K\u00f6ln \u2013 caf\u00e9");
    EXPECT_EQ(StandInCount(L"/title/utf8"), asked + 1);
}

using FaviconFetchTest = WebWindowTest;

TEST_F(FaviconFetchTest, EachHostIsAskedOnceAndItsIconIsReloadedFromTheDatabaseAtTheNextStart) {
    g_settings.fetchPageTitles = false;
    StartWebWindow();
    const std::wstring urls[] = {L"http://png.test/a",    L"https://png.test/b", L"http://png.test:8080/c",
                                 L"http://ico.test/",     L"http://broken.test/x", L"http://none.test/",
                                 L"mailto:x@png.test"};
    for (const auto& url : urls) ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    ASSERT_TRUE(WaitForFetches());

    const int png = FaviconIndexForUrl(L"http://png.test/a");
    const int ico = FaviconIndexForUrl(L"http://ico.test/");
    EXPECT_GT(png, 0);
    EXPECT_GT(ico, 0);
    EXPECT_NE(png, ico);
    EXPECT_EQ(FaviconIndexForUrl(L"https://png.test/b"), png);
    EXPECT_EQ(FaviconIndexForUrl(L"http://broken.test/x"), 0) << "not an image";
    EXPECT_EQ(FaviconIndexForUrl(L"http://none.test/"), 0) << "the service had none";
    EXPECT_EQ(FaviconIndexForUrl(L"mailto:x@png.test"), 0);
    EXPECT_EQ(g_faviconIndex.count(L"broken.test"), 1u) << "not asked again during the run";
    EXPECT_EQ(StandInCount(L"favicon:png.test"), 1) << "three URLs, one host, one request";
    EXPECT_EQ(StandInCount(L"favicon:ico.test"), 1);
    EXPECT_EQ(StandInCount(L"favicon:broken.test"), 1);
    EXPECT_EQ(StoredIconHosts(), L"ico.test png.test") << "only real images are stored";

    CloseWindow();
    StartWebWindow();
    EXPECT_GT(FaviconIndexForUrl(L"http://png.test/a"), 0) << "from the database";
    EXPECT_GT(FaviconIndexForUrl(L"http://ico.test/"), 0);
    ASSERT_TRUE(WaitForFetches());
    EXPECT_EQ(StandInCount(L"favicon:png.test"), 1) << "a stored icon is not asked for again";
    EXPECT_EQ(StandInCount(L"favicon:ico.test"), 1);
    EXPECT_EQ(StandInCount(L"favicon:broken.test"), 2) << "a host without a stored icon is asked again";
    EXPECT_GT(ImageList_GetImageCount(FaviconImageList), 2);
}

// An icon changes no row: while icons arrive the grid keeps its rows and its
// folded search texts, and only paints again.
TEST_F(FaviconFetchTest, IconsAloneLeaveTheGridsRowsAndFoldedTextsAsTheyWere) {
    g_settings.fetchPageTitles = false;
    StartWebWindow();
    for (const wchar_t* url : {L"http://png.test/a", L"http://ico.test/", L"http://none.test/"})
        ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    const RowTextCache* texts = &CurrentRowTexts();
    const unsigned generation = g_grid.rowsGeneration;
    ASSERT_TRUE(WaitForFetches());
    ASSERT_GT(FaviconIndexForUrl(L"http://png.test/a"), 0);
    EXPECT_EQ(g_grid.rowsGeneration, generation) << "the rows were built again";
    EXPECT_EQ(g_grid.rowTexts.get(), texts) << "the folded texts were dropped";
    EXPECT_EQ(g_grid.visibleRows.size(), 3u);
}

TEST_F(FaviconFetchTest, ManyUrlsUseTheBoundedPoolOnly) {
    g_settings.fetchPageTitles = true;
    StartWebWindow();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), PlainUrl(L"/host/" + std::to_wstring(i))));
    EXPECT_LE(WebWorkerThreads(), kWebWorkerCount);
    ASSERT_TRUE(WaitForFetches(60000));
    EXPECT_LE(WebWorkerThreads(), kWebWorkerCount);
    EXPECT_EQ(EditCatalogue().titles[PlainUrl(L"/host/199")], L"Page 199");
    EXPECT_EQ(StoredTitle(PlainUrl(L"/host/7")), L"Page 7");
}

// Workers end once they have had nothing to do for a while, and a job that
// comes later starts one again.
TEST_F(FaviconFetchTest, IdleWorkersEndAndALaterJobStartsOneAgain) {
    g_settings.fetchPageTitles = true;
    StartWebWindow();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), PlainUrl(L"/host/" + std::to_wstring(i))));
    ASSERT_TRUE(WaitForFetches());
    EXPECT_TRUE(PumpUntil([] { return WebWorkerThreads() == 0; }, 10000))
        << WebWorkerThreads() << " idle workers stayed";
    ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), PlainUrl(L"/host/late")));
    ASSERT_TRUE(WaitForFetches());
    EXPECT_EQ(EditCatalogue().titles[PlainUrl(L"/host/late")], L"Page late");
}

// While the window runs, the titles of a stream are written by the writer
// thread when the stream ends, and the stored rows stay in step with the
// file, so the next capture's save need not read every row again.
TEST_F(FaviconFetchTest, StreamedTitlesAreWrittenInTheBackgroundAndTheStoredRowsStayInStep) {
    StartWebWindow();
    std::vector<std::wstring> urls;
    for (int i = 0; i < 40; ++i) urls.push_back(PlainUrl(L"/host/stream-" + std::to_wstring(i)));
    for (const auto& url : urls) ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);  // the capture's own save: the rows are known from here
    ASSERT_TRUE(g_storedRows.valid);
    const auto allStored = [&] {
        for (const auto& url : urls)
            if (StoredTitle(url).empty()) return false;
        return true;
    };
    ASSERT_TRUE(PumpUntil([&] { return TitlesInFlight() == 0 && HostsInFlight() == 0 && allStored(); }, 60000))
        << "the titles reached the file without the window's exit or a test's help";
    ASSERT_TRUE(PumpUntil([] { return !FetchedWriteOnItsWay(); }, 10000));
    EXPECT_EQ(StoredTitle(urls[17]), L"Page stream-17");
    EXPECT_TRUE(g_storedRows.valid);
    EXPECT_EQ(ReadFileChangeCounter(DatabasePath()).value_or(0), g_storedRows.changeCounter);
}

}  // namespace
