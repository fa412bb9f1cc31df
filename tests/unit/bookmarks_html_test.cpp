// The bookmark HTML export: the exact document, the folders in order of
// first appearance keyed by group, escaping, ADD_DATE, and a round trip
// through the Firefox importer.
#include <string>
#include <vector>

#include "formats/BookmarksHtml.h"
#include "formats/FirefoxImport.h"
#include "interchange_test_support.h"
#include "model/AppState.h"

namespace {

class BookmarksHtml : public testing::Test {
   protected:
    void SetUp() override { EditCatalogue() = AppState{}; }
    void TearDown() override { EditCatalogue() = AppState{}; }
};

constexpr wchar_t kHeader[] =
    L"<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
    L"<!-- This is an automatically generated file.\r\n"
    L"     It will be read and overwritten.\r\n"
    L"     DO NOT EDIT! -->\r\n"
    L"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
    L"<TITLE>Bookmarks</TITLE>\r\n"
    L"<H1>Bookmarks</H1>\r\n"
    L"<DL><p>\r\n";

int FileInto(const std::wstring& group, const std::vector<std::wstring>& urls) {
    const int id = FindOrCreateGroup(group);
    for (const std::wstring& url : urls) AddUrlToGroup(id, url);
    return id;
}

}  // namespace

TEST_F(BookmarksHtml, HtmlEscapeReplacesOnlyQuoteAmpersandAndAngleBrackets) {
    EXPECT_EQ(HtmlEscape(L"a\"b&c<d>e'f \u00e9\U0001F600\t"), L"a&quot;b&amp;c&lt;d&gt;e'f \u00e9\U0001F600\t");
    EXPECT_EQ(HtmlEscape(L"&amp;"), L"&amp;amp;");
    EXPECT_EQ(HtmlEscape(L""), L"");
}

TEST_F(BookmarksHtml, AddDateTakesTheStoredTimeAsUtcAndOnlyAfter1970) {
    struct Case {
        const wchar_t* created;
        long long seconds;
    };
    const Case cases[] = {
        {L"2024-01-02 03:04:05", 1704164645}, {L"2023-11-14 22:13:20", 1700000000},
        {L"1970-01-01 00:00:01", 1},          {L"1970-01-01 00:00:00", 0},
        {L"1969-12-31 23:59:59", 0},          {L"2024-13-01 00:00:00", 0},
        {L"2024-01-02", 0},                   {L"", 0},
        {L"yesterday", 0},                    {L"-2024-01-02 03:04:05", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.created, c.created + wcslen(c.created)));
        EXPECT_EQ(BookmarkAddDate(c.created), c.seconds);
    }
}

TEST_F(BookmarksHtml, TheDocumentHasOneEscapedFolderPerGroupAndALineFormatPerUrl) {
    const int rd = FileInto(L"R&D", {L"https://a.example/?q=\"x\"", L"https://b.example", L"https://c.example"});
    EditCatalogue().titles[L"https://a.example/?q=\"x\""] = L"<script>A & B</script>";
    EditCatalogue().titles[L"https://b.example"] = L"https://b.example";  // same as the URL: the URL is the text
    EditCatalogue().createdAt[L"https://a.example/?q=\"x\""] = L"2024-01-02 03:04:05";
    EditCatalogue().createdAt[L"https://b.example"] = L"not a time";
    EditCatalogue().createdAt.erase(L"https://c.example");
    const std::wstring html = BuildBookmarksHtml({{L"https://a.example/?q=\"x\"", rd},
                                                  {L"https://b.example", rd},
                                                  {L"https://c.example", rd}},
                                                 L"");
    EXPECT_EQ(html, std::wstring(kHeader) +
                        L"    <DT><H3>R&amp;D</H3>\r\n"
                        L"    <DL><p>\r\n"
                        L"        <DT><A HREF=\"https://a.example/?q=&quot;x&quot;\" ADD_DATE=\"1704164645\">"
                        L"&lt;script&gt;A &amp; B&lt;/script&gt;</A>\r\n"
                        L"        <DT><A HREF=\"https://b.example\">https://b.example</A>\r\n"
                        L"        <DT><A HREF=\"https://c.example\">https://c.example</A>\r\n"
                        L"    </DL><p>\r\n"
                        L"</DL><p>\r\n");
}

TEST_F(BookmarksHtml, FoldersFollowFirstAppearanceAndKeepEachGroupsUrlsInListOrder) {
    const int a = FileInto(L"A", {L"https://a1"});
    const int b = FileInto(L"B", {L"https://b1", L"https://b2"});
    // Rows in the visible order B, A, B; a URL no row shows is found in the
    // catalogue; one in no group goes to "Bookmarks".
    const std::wstring html = BuildBookmarksHtml(
        {{L"https://b1", b}, {L"https://a1", a}, {L"https://b2", kGroupFromCatalogue}, {L"https://nowhere", -1}},
        L"");
    const size_t folderB = html.find(L"<H3>B</H3>"), folderA = html.find(L"<H3>A</H3>"),
                 folderNone = html.find(L"<H3>Bookmarks</H3>");
    ASSERT_NE(folderB, std::wstring::npos);
    ASSERT_NE(folderA, std::wstring::npos);
    ASSERT_NE(folderNone, std::wstring::npos);
    EXPECT_LT(folderB, folderA);
    EXPECT_LT(folderA, folderNone);
    const size_t b1 = html.find(L"\"https://b1\""), b2 = html.find(L"\"https://b2\"");
    EXPECT_LT(folderB, b1);
    EXPECT_LT(b1, b2);
    EXPECT_LT(b2, folderA);
    EXPECT_LT(folderNone, html.find(L"\"https://nowhere\""));
}

TEST_F(BookmarksHtml, AGivenFolderNameNamesTheFolderWhateverTheGroups) {
    const int g = FileInto(L"Group", {L"https://1", L"https://2"});
    const std::wstring html = BuildBookmarksHtml({{L"https://1", g}, {L"https://2", g}}, L"Chosen <name>");
    EXPECT_NE(html.find(L"<DT><H3>Chosen &lt;name&gt;</H3>"), std::wstring::npos);
    EXPECT_EQ(html.find(L"<H3>Group</H3>"), std::wstring::npos);
    size_t folders = 0;
    for (size_t at = html.find(L"<H3>"); at != std::wstring::npos; at = html.find(L"<H3>", at + 1)) ++folders;
    EXPECT_EQ(folders, 1u);
}

// What the user must see: exported bookmarks, imported again by the
// Firefox importer into an empty program, give the same groups, URLs,
// titles and created times, whatever characters their texts hold.
TEST_F(BookmarksHtml, AnExportImportedByTheFirefoxImporterGivesTheSameGroupsUrlsAndTitles) {
    const std::vector<std::wstring> work = {L"https://example.com/search?q=a&b=c&amp;d",
                                            L"https://example.com/quote?\"q\"", L"http://x.example/<tag>",
                                            L"ftp://files.example/pub"};
    const std::vector<std::wstring> other = {L"https://caf\u00e9.example/\U0001F600", L"https://untitled.example"};
    FileInto(L"Work & Play <1>", work);
    FileInto(L"Caf\u00e9 \u65e5\u672c \"quoted\"", other);
    EditCatalogue().titles[work[0]] = L"Search & Find";
    EditCatalogue().titles[work[1]] = L"Quote \"this\" it's";
    EditCatalogue().titles[work[2]] = L"a > b < c";
    EditCatalogue().titles[work[3]] = L"Files";
    EditCatalogue().titles[other[0]] = L"Emoji \U0001F600 caf\u00e9";
    int second = 0;
    for (const std::wstring& url : EditCatalogue().allUrls)
        EditCatalogue().createdAt[url] = L"2024-01-02 03:04:0" + std::to_wstring(second++);
    std::vector<BookmarkLink> links;
    for (const UrlGroup& group : EditCatalogue().groups)
        for (const std::wstring& url : group.urls) links.push_back({url, group.id});
    const std::wstring html = BuildBookmarksHtml(links, L"");
    const std::wstring before = CatalogueText();

    EditCatalogue() = AppState{};
    const FirefoxImportCounts counts = FileFirefoxBookmarks(ScanFirefoxBookmarks(html));
    EXPECT_EQ(counts.groupsCreated, 2);
    EXPECT_EQ(counts.urlsAdded, 6);
    // A URL without a title is written with its own text as link text and
    // comes back with that as its title, which the grid shows the same way.
    EXPECT_EQ(EditCatalogue().titles[other[1]], other[1]);
    EditCatalogue().titles.erase(other[1]);
    EXPECT_EQ(CatalogueText(), before);
}
