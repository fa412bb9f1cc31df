// The CSV export: quoting and escaping of fields, the formula guard, the
// chosen columns in index order, the "#" cell of hidden URLs, and every URL
// of the catalogue in group and list order.
#include <array>
#include <map>
#include <string>

#include "formats/CsvExport.h"
#include "interchange_test_support.h"
#include "model/AppState.h"

namespace {

// Both hooks reset the catalogue, so groups made by one test never appear in another test's
// export.
class CsvExport : public testing::Test {
   protected:
    void SetUp() override { EditCatalogue() = AppState{}; }
    void TearDown() override { EditCatalogue() = AppState{}; }
};

// The flags start all false through value-initialization, and each listed index is set, so columns
// not listed stay out of the export.
std::array<bool, kCsvColumnCount> Only(std::initializer_list<int> chosen) {
    std::array<bool, kCsvColumnCount> columns{};
    for (int column : chosen) columns[column] = true;
    return columns;
}

// A stand-in for the grid: rows given by hand, each cell "column:url:row"
// unless a text is set for it.
struct FakeGrid {
    // A URL missing from rows is reported as row -1, the value BuildCsvText passes for a URL with
    // no visible row.
    std::map<std::wstring, int> rows;
    std::map<std::pair<std::wstring, int>, std::wstring> texts;
    // The first lambda gives a URL's row and the second a cell's text. Both capture this, so the
    // FakeGrid must outlive the returned source while BuildCsvText runs.
    CsvCellSource Source() {
        return {[this](const std::wstring& url) {
                    auto it = rows.find(url);
                    return it == rows.end() ? -1 : it->second;
                },
                [this](const std::wstring& url, int column, int row) {
                    auto it = texts.find({url, column});
                    if (it != texts.end()) return it->second;
                    // The default text spells out the column, URL and row the export asked for, so
                    // expected lines show exactly which arguments were passed.
                    return std::to_wstring(column) + L":" + url + L":" + std::to_wstring(row);
                }};
    }
};

}  // namespace

// Only a comma, a quote, CR or LF causes quoting; a leading space, a semicolon and non-ASCII text
// are left bare, and empty text stays empty. In say "hi", each quote is doubled and the whole
// field is wrapped in quotes.
TEST_F(CsvExport, FieldsAreQuotedOnlyForCommaQuoteCrOrLfWithQuotesDoubled) {
    struct Case {
        std::wstring text, field;
    };
    const Case cases[] = {
        {L"plain", L"plain"},
        {L"a, b", L"\"a, b\""},
        {L"say \"hi\"", L"\"say \"\"hi\"\"\""},
        {L"two\nlines", L"\"two\nlines\""},
        {L"cr\rhere", L"\"cr\rhere\""},
        {L" leading space", L" leading space"},
        {L"semi;colon\u00e9", L"semi;colon\u00e9"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(CsvField(c.text), c.field);
    }
}

// A first character of =, +, -, @, tab or CR gets an apostrophe before quoting, so CR then =1
// becomes a quoted field with the apostrophe inside the quotes. Text whose first character is a
// letter, a space or an apostrophe is left as it is.
TEST_F(CsvExport, ACellASpreadsheetWouldRunAsAFormulaGetsALeadingApostrophe) {
    struct Case {
        std::wstring text, field;
    };
    const Case cases[] = {
        {L"=HYPERLINK(\"http://evil\")", L"\"'=HYPERLINK(\"\"http://evil\"\")\""},
        {L"=1+1", L"'=1+1"},
        {L"+49 30 1234", L"'+49 30 1234"},
        {L"-2", L"'-2"},
        {L"@SUM(A1)", L"'@SUM(A1)"},
        {L"\tcmd", L"'\tcmd"},
        {L"\r=1", L"\"'\r=1\""},
        {L"a=1", L"a=1"},   // only the first character counts
        {L" =1", L" =1"},
        {L"'quoted", L"'quoted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(CsvField(c.text), c.field);
    }
}

TEST_F(CsvExport, OnlyTheChosenColumnsAppearInIndexOrderWithHeaderAndCrLfAfterEveryLine) {
    // The comma in the group name shows that the Group column is quoted like any other field.
    FindOrCreateGroup(L"G, one");
    AddUrlToGroup(FindGroupByName(L"G, one")->id, L"https://a");
    FakeGrid grid;
    int rows = -1;
    // Group is column 10 and URL column 2, and the header gives URL first, so columns follow index
    // order, not the order they are listed. The URL is missing from rows, so its cells show row
    // -1, and rows is overwritten from -1 with the one data line.
    EXPECT_EQ(BuildCsvText(Only({kCsvGroupColumn, 2}), grid.Source(), rows),
              L"URL,Group\r\n"
              L"2:https://a:-1,\"G, one\"\r\n");
    EXPECT_EQ(rows, 1);
    // All eleven columns chosen; only the header line is checked.
    const std::wstring all = BuildCsvText(Only({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), grid.Source(), rows);
    EXPECT_EQ(all.substr(0, all.find(L"\r\n") + 2),
              L"#,Title,URL,Tags,Created,Updated,Valid,Open Count,Last Opened,Reminder,Group\r\n");
}

TEST_F(CsvExport, EveryUrlIsWrittenInGroupAndListOrderWithItsVisibleRowOrMinusOne) {
    // B is created before A, so B's URLs come first whatever the names, and inside B they keep
    // their list order, b1 then b2.
    const int b = FindOrCreateGroup(L"B");
    const int a = FindOrCreateGroup(L"A");
    AddUrlToGroup(b, L"https://b1");
    AddUrlToGroup(a, L"https://a1");
    AddUrlToGroup(b, L"https://b2");
    FakeGrid grid;
    grid.rows = {{L"https://b2", 0}, {L"https://a1", 7}};  // b1 hidden by a filter
    grid.texts[{L"https://b2", 1}] = L"Title, with \"quotes\"";
    // The text starts with =, so it gets an apostrophe, and since it holds no comma, quote, CR or
    // LF, it stays unquoted.
    grid.texts[{L"https://a1", 1}] = L"=cmd|' /C calc'!A0";
    int rows = 0;
    EXPECT_EQ(BuildCsvText(Only({0, 1, 10}), grid.Source(), rows),
              L"#,Title,Group\r\n"
              L"0:https://b1:-1,1:https://b1:-1,B\r\n"
              L"0:https://b2:0,\"Title, with \"\"quotes\"\"\",B\r\n"
              L"0:https://a1:7,'=cmd|' /C calc'!A0,A\r\n");
    // rows counts every data line written, 3 here, the hidden b1 included.
    EXPECT_EQ(rows, 3);
}

TEST_F(CsvExport, AnEmptyCatalogueWritesOnlyTheHeader) {
    FakeGrid grid;
    // rows starts at -1 and must be set to 0 when only the header is written.
    int rows = -1;
    EXPECT_EQ(BuildCsvText(Only({2}), grid.Source(), rows), L"URL\r\n");
    EXPECT_EQ(rows, 0);
}

TEST_F(CsvExport, HeadersAreTheColumnTitlesAndGroup) {
    const wchar_t* expected[] = {L"#",     L"Title",      L"URL",         L"Tags",     L"Created", L"Updated",
                                 L"Valid", L"Open Count", L"Last Opened", L"Reminder", L"Group"};
    for (int i = 0; i < kCsvColumnCount; ++i) EXPECT_STREQ(CsvColumnHeader(i), expected[i]);
    // Index -1 and index kCsvColumnCount, one past the last column, both give an empty header.
    EXPECT_STREQ(CsvColumnHeader(-1), L"");
    EXPECT_STREQ(CsvColumnHeader(kCsvColumnCount), L"");
}
