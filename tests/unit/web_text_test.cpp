// The text side of the web services, without a network: query encoding, the
// JSON pick, hosts of URLs, favicon requests, page titles and verdicts.
#include <gtest/gtest.h>

#include "net/FaviconFetch.h"
#include "net/HttpClient.h"
#include "net/PageTitle.h"
#include "net/Validation.h"
#include "settings/Settings.h"
#include "ui/FaviconImages.h"

TEST(PercentEncodeTest, KeepsUnreservedAndEncodesEveryOtherUtf8Byte) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L""},
        {L"~a.b-c_d", L"~a.b-c_d"},
        {L" ", L"%20"},
        {L"a b/\u00e9", L"a%20b%2F%C3%A9"},
        {L"https://x.example/?q=1&r=\u65e5", L"https%3A%2F%2Fx.example%2F%3Fq%3D1%26r%3D%E6%97%A5"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PercentEncode(text), expected) << text;
}

TEST(JsonPickStringTest, TakesTheFirstQuotedTextAfterTheKey) {
    struct Case {
        const char* reply;
        const char* key;
        std::wstring expected;
    };
    const Case cases[] = {
        {R"({"version": "1.4.0"})", "version", L"1.4.0"},
        {R"({"version": 2, "x": "y"})", "version", L"x"},
        {R"({"other": "1.4.0"})", "version", L""},
        {R"({"data": "x\/y"})", "data", L"x\\/y"},
        {R"({"name": "Gr\u00fc\u00dfe"})", "name", L"Gr\\u00fc\\u00dfe"},
        {"{\"name\": \"caf\xc3\xa9\"}", "name", L"caf\u00e9"},
        {R"({"version": ")", "version", L""},
        {R"({"a": "", "b": "z"})", "a", L""},
        {R"("version")", "version", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonPickString(c.reply, c.key), c.expected) << c.reply;
}

TEST(DomainOfUrlTest, IsTheHostBetweenSchemeAndPortOrPath) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"https://www.Example.com/path?q", L"www.Example.com"},
        {L"http://127.0.0.1:8080/x", L"127.0.0.1"},
        {L"ftp://user@files.example", L"user@files.example"},
        {L"mailto:someone@example.com", L""},
        {L"www.example.com", L""},
        {L"a:/", L""},
        {L"://", L""},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(DomainOfUrl(url), expected) << url;
}

TEST(FaviconRequestUrlTest, AsksTheConfiguredServiceForTheHost) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"www.google.com", L"https://www.google.com/s2/favicons?domain=news.example&sz=16"},
        {L"icons.example.org/", L"https://icons.example.org/s2/favicons?domain=news.example&sz=16"},
        {L"http://127.0.0.1:8080", L"http://127.0.0.1:8080/s2/favicons?domain=news.example&sz=16"},
        {L"", L""},
    };
    const Settings saved = g_settings;
    for (const auto& [service, expected] : cases) {
        g_settings.faviconService = service;
        EXPECT_EQ(FaviconRequestUrl(L"news.example"), expected) << service;
    }
    EXPECT_EQ(FaviconRequestUrl(L""), L"") << "a URL without a host asks for nothing";
    g_settings = saved;
}

TEST(ExtractPageTitleTest, FindsTrimsDecodesAndCleansTheTitle) {
    struct Case {
        const char* name;
        std::string page;
        std::wstring expected;
    };
    const Case cases[] = {
        {"plain", "<html><head><title>Hello</title></head>", L"Hello"},
        {"capitals", "<HTML><TITLE>Upper</TITLE>", L"Upper"},
        {"attributes", "<title lang=\"en\">With attr</title>", L"With attr"},
        {"trimmed, inner break kept", "<title>\r\n  Two\nlines \t</title>", L"Two\nlines"},
        {"entities", "<title>A &amp; B &lt;C&gt; &quot;D&quot; &#39;E&#39; &apos;F&apos;&nbsp;G</title>",
         L"A & B <C> \"D\" 'E' 'F' G"},
        {"amp pass first", "<title>&amp;lt;x&amp;gt;</title>", L"<x>"},
        {"other references stay", "<title>&copy; &#169;</title>", L"&copy; &#169;"},
        {"utf-8", "<title>Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x93 caf\xc3\xa9</title>", L"Gr\u00fc\u00dfe \u2013 caf\u00e9"},
        {"latin-1", "<title>Caf\xe9 Z\xfcrich</title>", L"Caf\u00e9 Z\u00fcrich"},
        {"controls out, tab to space", std::string("<title>Tab\there\x07") + "bell\x1b[31m\x7f" + "end</title>",
         L"Tab herebell[31mend"},
        {"NUL inside", std::string("<title>a\0b</title>", 18), L"ab"},
        {"no title", "<html><body>none</body></html>", L""},
        {"unclosed", "<title>never ends", L""},
        {"blank title", "<title>   </title>", L""},
        {"too short", "<t>", L""},
        {"empty", "", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractPageTitle(c.page), c.expected) << c.name;
}

TEST(VerdictTest, OnlyHttpHttpsAndFtpCanBeCheckedAndOnlyACrossIsInvalid) {
    for (const wchar_t* url : {L"http://a.example", L"HTTPS://a.example", L"ftp://files.example/x"})
        EXPECT_TRUE(CanValidateUrl(url)) << url;
    for (const wchar_t* url : {L"mailto:a@b.example", L"ftps://files.example", L"www.example.com", L""})
        EXPECT_FALSE(CanValidateUrl(url)) << url;
    for (const wchar_t* url : {L"mailto:a@b.example", L"ftps://files.example", L"www.example.com"})
        EXPECT_EQ(ValidateUrl(url), L"") << url << " gets no verdict, never an invalid one";
    EXPECT_TRUE(IsInvalidVerdict(L"\u2718 404 Not Found"));
    EXPECT_TRUE(IsInvalidVerdict(L"\u2718 Unreachable"));
    EXPECT_FALSE(IsInvalidVerdict(L"\u2714 200 OK"));
    EXPECT_FALSE(IsInvalidVerdict(L""));
}
