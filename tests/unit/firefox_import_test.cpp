// The Firefox bookmark importer: the single forward scan with its folder
// stack, the element text and attribute readers, and a file written by
// Firefox itself checked against what it must give.
#include <string>
#include <vector>

#include "formats/FirefoxImport.h"
#include "interchange_test_support.h"
#include "model/AppState.h"

namespace {

// Every test starts and ends with an empty catalogue, so groups and ids begin afresh each time.
class FirefoxImport : public testing::Test {
   protected:
    void SetUp() override { EditCatalogue() = AppState{}; }
    void TearDown() override { EditCatalogue() = AppState{}; }

    // Runs the two phases in order: scanning the text into bookmark records, then filing those
    // records into the catalogue. The file-reading path is skipped, so tests pass wide text
    // directly.
    static FirefoxImportCounts Import(const std::wstring& text) {
        return FileFirefoxBookmarks(ScanFirefoxBookmarks(text));
    }
};

// The group a URL was filed into; "-" when none holds it.
std::wstring GroupOf(const std::wstring& url) {
    // Scans groups in catalogue order and returns the first group holding the URL, which shows
    // where the importer filed it.
    for (const UrlGroup& group : EditCatalogue().groups)
        for (const std::wstring& member : group.urls)
            if (member == url) return group.name;
    // "-" matches the cases' marker for a link that was not imported.
    return L"-";
}

std::wstring Link(const std::wstring& href, const std::wstring& text, const std::wstring& extra = L"") {
    return L"<DT><A HREF=\"" + href + L"\"" + extra + L">" + text + L"</A>\n";
}

// A heading followed by its <DL> list, with the body placed inside that list.
std::wstring Folder(const std::wstring& name, const std::wstring& body) {
    return L"<DT><H3>" + name + L"</H3>\n<DL><p>\n" + body + L"</DL><p>\n";
}

// Names in catalogue order, which is the order groups were created in.
std::vector<std::wstring> GroupNames() {
    std::vector<std::wstring> names;
    for (const UrlGroup& group : EditCatalogue().groups) names.push_back(group.name);
    return names;
}

}  // namespace

TEST_F(FirefoxImport, ALinkInAFolderIsFiledUnderTheFolderWithoutItsFinalSlashTitleAndUtcDate) {
    // The outer <DL> list wraps one folder named Work that holds one link with a trailing slash
    // and an ADD_DATE given in seconds.
    const FirefoxImportCounts counts = Import(
        L"<DL><p>" + Folder(L"Work", Link(L"https://example.com/page/", L"Example", L" ADD_DATE=\"1700000000\"")) +
        L"</DL>");
    EXPECT_EQ(counts.groupsCreated, 1);
    EXPECT_EQ(counts.urlsAdded, 1);
    // Looked up without the slash, because the importer stores the address with its final slash
    // removed.
    EXPECT_EQ(GroupOf(L"https://example.com/page"), L"Work");
    EXPECT_EQ(EditCatalogue().titles[L"https://example.com/page"], L"Example");
    // The ADD_DATE seconds are turned into a UTC timestamp string.
    EXPECT_EQ(EditCatalogue().createdAt[L"https://example.com/page"], L"2023-11-14 22:13:20");
}

TEST_F(FirefoxImport, EachLinkGoesToTheGroupItsCaseDescribes) {
    struct Case {
        const char* name;
        std::wstring file;
        std::wstring url;
        std::wstring group;  // "-": not imported
    };
    // Root folder names in their exact letter case, a blank heading and a link outside any folder
    // all go to "Imported Bookmarks", but a root name in another case becomes its own group.
    // Javascript, place and upper-case scheme addresses are skipped, while ftp is taken. A tab
    // after A or a missing </A> means no link, and a heading without </H3> opens no folder.
    const Case cases[] = {
        {"toolbar root folder", Folder(L"Bookmarks Toolbar", Link(L"https://t.example/", L"T")), L"https://t.example",
         L"Imported Bookmarks"},
        {"other bookmarks root folder", Folder(L"Other Bookmarks", Link(L"https://o.example", L"O")),
         L"https://o.example", L"Imported Bookmarks"},
        {"menu root folder", Folder(L"Bookmarks Menu", Link(L"https://m.example", L"M")), L"https://m.example",
         L"Imported Bookmarks"},
        {"mobile root folder", Folder(L"Mobile Bookmarks", Link(L"https://p.example", L"P")), L"https://p.example",
         L"Imported Bookmarks"},
        {"Chromium's bar folder", Folder(L"Bookmarks bar", Link(L"https://bb.example", L"B")), L"https://bb.example",
         L"Imported Bookmarks"},
        {"root names are case-sensitive", Folder(L"bookmarks toolbar", Link(L"https://c.example", L"C")),
         L"https://c.example", L"bookmarks toolbar"},
        {"a heading of blanks", Folder(L"  \t ", Link(L"https://b.example", L"B")), L"https://b.example",
         L"Imported Bookmarks"},
        {"entities in a heading, blanks trimmed", Folder(L"  Tom &amp; Jerry  ", Link(L"https://j.example", L"J")),
         L"https://j.example", L"Tom & Jerry"},
        {"a link outside any folder", Link(L"http://top.example/", L"Top"), L"http://top.example",
         L"Imported Bookmarks"},
        {"HREF in apostrophes", L"<DT><A HREF='https://apos.example/x'>A</A>", L"https://apos.example/x",
         L"Imported Bookmarks"},
        {"HREF without quotes", L"<DT><A HREF=https://bare.example/y ADD_DATE=1>B</A>", L"https://bare.example/y",
         L"Imported Bookmarks"},
        {"tags in any letter case", L"<dl><h3>Low</h3><dl><a href=\"https://low.example\">l</a></dl>",
         L"https://low.example", L"Low"},
        {"a tab after A is no link", L"<DT><A\tHREF=\"https://tab.example\">T</A>", L"https://tab.example", L"-"},
        {"javascript is passed over", Link(L"javascript:alert(1)", L"J"), L"javascript:alert(1)", L"-"},
        {"place queries are passed over", Link(L"place:sort=8", L"P"), L"place:sort=8", L"-"},
        {"prefix is case-sensitive", Link(L"HTTPS://upper.example", L"U"), L"HTTPS://upper.example", L"-"},
        {"ftp is taken", Link(L"ftp://files.example/pub/", L"F"), L"ftp://files.example/pub", L"Imported Bookmarks"},
        {"a link without </A> is stepped over", L"<DT><A HREF=\"https://open.example\">never closed",
         L"https://open.example", L"-"},
        {"a heading without </H3> leaves the folder", L"<H3>Lost<DL>" + Link(L"https://after.example", L"A"),
         L"https://after.example", L"Imported Bookmarks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh catalogue so that no earlier case's groups affect where its link
        // goes.
        EditCatalogue() = AppState{};
        Import(c.file);
        EXPECT_EQ(GroupOf(c.url), c.group);
        ExpectCatalogueConsistent();
    }
}

TEST_F(FirefoxImport, NestedFoldersFileIntoTheInnermostAndReturnToTheOuterAfterItsEnd) {
    // Folder A holds a1, then folder B with b, then a2. Four spare closers follow the outer list
    // before the top link.
    Import(L"<DL><p>" +
           Folder(L"A", Link(L"https://a1.example", L"1") + Folder(L"B", Link(L"https://b.example", L"2")) +
                            Link(L"https://a2.example", L"3")) +
           L"</DL>" + L"</DL></DL></DL>" + Link(L"https://top.example", L"4"));
    EXPECT_EQ(GroupOf(L"https://a1.example"), L"A");
    EXPECT_EQ(GroupOf(L"https://b.example"), L"B");  // never "A/B"
    EXPECT_EQ(GroupOf(L"https://a2.example"), L"A");
    // Extra closers never remove the bottom folder.
    EXPECT_EQ(GroupOf(L"https://top.example"), L"Imported Bookmarks");
    // Groups appear in the order a link is first filed into them, and the default group comes last
    // because only the final link needs it.
    EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"A", L"B", L"Imported Bookmarks"}));
}

TEST_F(FirefoxImport, HrefEntitiesAreDecodedOnceAndLinkTextEntitiesInTurn) {
    // The title shows the decoding order. After &amp; becomes &, the text holds "&lt;b&gt;", which
    // the later &lt; and &gt; passes turn into "<b>". Had &lt; been decoded before &amp;, "&lt;"
    // would remain. &#39; becomes an apostrophe and &nbsp; a plain space.
    Import(Link(L"https://q.example/?a=1&amp;b=2&amp;lt;", L"R &amp; D &amp;lt;b&gt; &quot;x&quot; it&#39;s&nbsp;ok"));
    // The address as catalogued before it was exported: "&amp;lt;" stands
    // for the five characters "&lt;".
    const std::wstring url = L"https://q.example/?a=1&b=2&lt;";
    EXPECT_EQ(GroupOf(url), L"Imported Bookmarks");
    // In link text each entity kind is decoded over the whole text in turn,
    // so "&amp;lt;" there becomes "<".
    EXPECT_EQ(EditCatalogue().titles[url], L"R & D <b> \"x\" it's ok");
}

TEST_F(FirefoxImport, AKnownAddressOrARepeatChangesNothingAndCreatesNoGroup) {
    const int inbox = DefaultGroupId();
    // The address already sits in the default group, with its own title and creation time.
    AddUrlToGroup(inbox, L"https://known.example");
    EditCatalogue().titles[L"https://known.example"] = L"Mine";
    EditCatalogue().createdAt[L"https://known.example"] = L"2020-01-01 00:00:00";
    // Elsewhere holds only the known address, which matches once its trailing slash is dropped.
    // Twice holds one new address twice, with and without the slash.
    const FirefoxImportCounts counts =
        Import(Folder(L"Elsewhere", Link(L"https://known.example/", L"Theirs", L" ADD_DATE=\"1700000000\"")) +
               Folder(L"Twice", Link(L"https://new.example", L"First") + Link(L"https://new.example/", L"Second")));
    // Only Twice is created: a group is made only when a link is actually filed into it, and
    // Elsewhere's only link is already catalogued.
    EXPECT_EQ(counts.groupsCreated, 1);
    EXPECT_EQ(counts.urlsAdded, 1);
    // "Uncategorized" is the name of the default group that DefaultGroupId gave above; the known
    // address stays there.
    EXPECT_EQ(GroupOf(L"https://known.example"), L"Uncategorized");
    EXPECT_EQ(EditCatalogue().titles[L"https://known.example"], L"Mine");
    EXPECT_EQ(EditCatalogue().createdAt[L"https://known.example"], L"2020-01-01 00:00:00");
    // The second occurrence is a repeat, so the first link's title is kept.
    EXPECT_EQ(EditCatalogue().titles[L"https://new.example"], L"First");
    EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"Uncategorized", L"Twice"}));
}

TEST_F(FirefoxImport, AFolderNameMatchingAGroupInAnotherLetterCaseUsesThatGroup) {
    CreateGroup(L"News");
    // The folder name differs from the existing group only in letter case.
    const FirefoxImportCounts counts = Import(Folder(L"NEWS", Link(L"https://n.example", L"N")));
    // No group is created because the existing group is reused.
    EXPECT_EQ(counts.groupsCreated, 0);
    EXPECT_EQ(GroupOf(L"https://n.example"), L"News");
}

TEST_F(FirefoxImport, AnUnusableAddDateKeepsTheImportTimeAsCreatedTime) {
    // Zero, a negative value, an empty value, text, a value beyond 64-bit range and an oversized
    // value are all unusable as dates.
    for (const wchar_t* date : {L"0", L"-5", L"", L"soon", L"99999999999999999999", L"922337203685"}) {
        SCOPED_TRACE(std::string(date, date + wcslen(date)));
        EditCatalogue() = AppState{};
        // Taken before the import so that the creation time can be bracketed between two readings
        // of the clock.
        const std::wstring before = NowTimestamp();
        Import(Link(L"https://d.example", L"D", std::wstring(L" ADD_DATE=\"") + date + L"\""));
        const std::wstring created = EditCatalogue().createdAt[L"https://d.example"];
        // Timestamps compare as strings, which orders them in time because their fixed-width
        // layout runs from year to second.
        EXPECT_GE(created, before);
        EXPECT_LE(created, NowTimestamp());
    }
    EditCatalogue() = AppState{};
    Import(Link(L"https://nodate.example", L"N"));
    // A link without ADD_DATE still gets a creation time in the same 19-character layout.
    EXPECT_EQ(EditCatalogue().createdAt[L"https://nodate.example"].size(), 19u);
}

// The reader finds the first ">" after start and before end, takes text up to the next "<" or the
// end position, decodes entities and trims blanks. For "<H3>abcdef" with end 7, ">" is at 3, so
// the text is positions 4 to 6, "abc".
TEST_F(FirefoxImport, ElementTextIsCutAtTheFirstInnerTagAndTrimmed) {
    struct Case {
        std::wstring text;
        size_t start, end;
        std::wstring expected;
    };
    const std::wstring a = L"<A HREF=\"x\"> <b>bold</b> rest</A>";
    const std::wstring b = L"<A HREF=\"x\">\t Plain text \r\n</A>";
    // The heading text goes through the same in-turn decoding as link titles, so "&amp;lt;" gives
    // "<".
    const std::wstring h = L"<H3 X=\"1\">&amp;lt;</H3>";
    const Case cases[] = {
        {a, 0, a.find(L"</A>"), L""},  // the content before <b> is only blanks
        {L"<A>Title <i>x</i></A>", 0, 17, L"Title"},
        {b, 0, b.find(L"</A>"), L"Plain text"},
        {h, 0, h.find(L"</H3>"), L"<"},
        {L"<H3>abc</H3>", 0, 3, L""},      // the ">" is at the end position
        {L"<H3>abc</H3>", 20, 30, L""},    // start past the text
        {L"<H3 no closing", 0, 14, L""},   // no ">"
        {L"<H3>abcdef", 0, 7, L"abc"},     // no "<": runs to the end position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(ExtractElementText(c.text, c.start, c.end), c.expected);
    }
}

// Names match in any letter case and may have blanks around "=". A value is taken between matching
// quotes, or bare up to a blank or ">", and is returned with no entity decoding. A value with no
// closing quote, or a name with no "=", gives an empty string.
TEST_F(FirefoxImport, TagAttributesAreReadVerbatimFromTheFirstOccurrenceOfTheName) {
    struct Case {
        std::wstring tag, name, expected;
    };
    const Case cases[] = {
        {L"<A HREF=\"https://x\" ADD_DATE=\"5\">", L"href", L"https://x"},
        {L"<A href = 'single' >", L"HREF", L"single"},
        {L"<A HREF=bare ADD_DATE=7>", L"add_date", L"7"},
        {L"<A HREF=bare>", L"href", L"bare"},
        {L"<A HREF=\"&amp;\">", L"href", L"&amp;"},
        {L"<A HREF=\"unclosed>", L"href", L""},
        {L"<A TITLE=\"see href=1\" HREF=\"x\">", L"href", L"1\""},  // found inside another value
        {L"<A ADD_DATE=\"1\">", L"href", L""},
        {L"<A HREF", L"href", L""},
        {L"<A HREF=\"\">", L"href", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag.begin(), c.tag.end()));
        EXPECT_EQ(GetTagAttribute(c.tag, c.name), c.expected);
    }
}

// The file Firefox ESR 153 wrote with its own bookmark export
// (tests/fixtures/firefox/make-fixture.sh). What it must give was worked
// out by hand from the file: the "Bookmarks Menu" is an H1, so links at the
// menu's top level, in the toolbar and in Other Bookmarks all go to
// "Imported Bookmarks"; the bookmarklet is passed over; https://example.com
// is filed once, under Work, where it comes first.
TEST_F(FirefoxImport, AFileFirefoxWroteGivesTheGroupsWorkedOutByHand) {
    // Read through the same UTF-8 reader the file import uses; ASSERT so the checks below never
    // run on empty text.
    const TextFileContents file = ReadUtf8TextFile(FixturePath("firefox/bookmarks-firefox-esr-153.html"));
    ASSERT_EQ(file.result, TextFileRead::Ok);
    const FirefoxImportCounts counts = Import(file.text);
    // Seven groups appear in the text below, and their URLs add up to 4 + 2 + 2 + 1 + 3 + 1 + 3 =
    // 16.
    EXPECT_EQ(counts.groupsCreated, 7);
    EXPECT_EQ(counts.urlsAdded, 16);
    // Groups are listed in creation order, each with its URLs in filing order, followed by the
    // sorted URL, title and creation-time lists. notitle.example.org has no title entry because
    // its link text is empty. Entities in addresses and titles appear decoded, as in the "&lang"
    // address.
    EXPECT_EQ(CatalogueText(),
              L"[Mozilla Firefox]\n"
              L"  https://support.mozilla.org/products/firefox\n"
              L"  https://support.mozilla.org/kb/customize-firefox-controls-buttons-and-toolbars"
              L"?utm_source=firefox-browser&utm_medium=default-bookmarks&utm_campaign=customize\n"
              L"  https://www.mozilla.org/contribute\n"
              L"  https://www.mozilla.org/about\n"
              L"[Work]\n"
              L"  https://example.com\n"
              L"  https://work.example.com/after-projects\n"
              L"[Projects]\n"
              L"  https://projects.example.org/board\n"
              L"  https://projects.example.org/after-deep\n"
              L"[Deep]\n"
              L"  https://deep.example.org/x\n"
              L"[Imported Bookmarks]\n"
              L"  https://menu.example.com\n"
              L"  https://toolbar.example.net/search?q=a&lang=de\n"
              L"  http://other.example.com/page\n"
              L"[\u00dcn\u00efc\u00f6d\u00e9 Ordner]\n"
              L"  https://xn--bcher-kva.example\n"
              L"[Reading & Notes]\n"
              L"  ftp://ftp.example.org/pub\n"
              L"  https://notitle.example.org\n"
              L"  https://tagged.example.org\n"
              L"urls: ftp://ftp.example.org/pub http://other.example.com/page https://deep.example.org/x "
              L"https://example.com https://menu.example.com https://notitle.example.org "
              L"https://projects.example.org/after-deep https://projects.example.org/board "
              L"https://support.mozilla.org/kb/customize-firefox-controls-buttons-and-toolbars"
              L"?utm_source=firefox-browser&utm_medium=default-bookmarks&utm_campaign=customize "
              L"https://support.mozilla.org/products/firefox https://tagged.example.org "
              L"https://toolbar.example.net/search?q=a&lang=de https://work.example.com/after-projects "
              L"https://www.mozilla.org/about https://www.mozilla.org/contribute https://xn--bcher-kva.example\n"
              L"titles: ftp://ftp.example.org/pub=FTP Archive "
              L"http://other.example.com/page=Tom & Jerry <3 \"quoted\" it's "
              L"https://deep.example.org/x=\u65e5\u672c\u8a9e\u306e\u30da\u30fc\u30b8 "
              L"https://example.com=Example Domain https://menu.example.com=Menu Top Link "
              L"https://projects.example.org/after-deep=After Deep "
              L"https://projects.example.org/board=Project Board \u2014 \u00dcbersicht "
              L"https://support.mozilla.org/kb/customize-firefox-controls-buttons-and-toolbars"
              L"?utm_source=firefox-browser&utm_medium=default-bookmarks&utm_campaign=customize=Customize Firefox "
              L"https://support.mozilla.org/products/firefox=Get Help "
              L"https://tagged.example.org=Tagged with keyword "
              L"https://toolbar.example.net/search?q=a&lang=de=Toolbar & Search "
              L"https://work.example.com/after-projects=Back in Work https://www.mozilla.org/about=About Us "
              L"https://www.mozilla.org/contribute=Get Involved "
              L"https://xn--bcher-kva.example=B\u00fccher \U0001F4DA\n"
              L"created: ftp://ftp.example.org/pub=2023-07-22 04:28:20 "
              L"http://other.example.com/page=2023-07-22 04:26:40 https://deep.example.org/x=2024-03-09 16:00:00 "
              L"https://example.com=2023-11-14 22:13:20 https://menu.example.com=2020-09-13 12:26:40 "
              L"https://notitle.example.org=2023-07-22 04:30:00 "
              L"https://projects.example.org/after-deep=2024-03-09 16:00:01 "
              L"https://projects.example.org/board=2024-01-02 03:04:05 "
              L"https://support.mozilla.org/kb/customize-firefox-controls-buttons-and-toolbars"
              L"?utm_source=firefox-browser&utm_medium=default-bookmarks&utm_campaign=customize=2026-12-11 15:16:04 "
              L"https://support.mozilla.org/products/firefox=2026-12-11 15:16:04 "
              L"https://tagged.example.org=2023-07-22 04:31:40 "
              L"https://toolbar.example.net/search?q=a&lang=de=2022-04-15 05:20:00 "
              L"https://work.example.com/after-projects=2024-03-09 16:00:02 "
              L"https://www.mozilla.org/about=2026-12-11 15:16:04 "
              L"https://www.mozilla.org/contribute=2026-12-11 15:16:04 "
              L"https://xn--bcher-kva.example=2022-04-15 05:21:40\n"
              L"tags:");
}
