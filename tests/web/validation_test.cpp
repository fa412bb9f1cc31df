// Every verdict of a URL check, over plain HTTP and over HTTPS.
#include <gtest/gtest.h>

#include "WebStandIn.h"
#include "net/Validation.h"

namespace {

TEST(ValidateUrlTest, EveryAnswerGivesItsVerdictOverHttpAndHttps) {
    struct Case {
        std::wstring url;
        std::wstring verdict;
    };
    std::vector<Case> cases;
    for (auto url : {PlainUrl, SecureUrl}) {
        cases.push_back({url(L"/page"), L"\u2714 200 OK"});
        cases.push_back({url(L"/redirect"), L"\u2714 200 OK"});
        cases.push_back({url(L"/missing"), L"\u2718 404 Not Found"});
        cases.push_back({url(L"/broken"), L"\u2718 500 Internal Server Error"});
        cases.push_back({url(L"/hang"), L"\u2718 Unreachable"});
    }
    cases.push_back({RefusedUrl(L"/page"), L"\u2718 Unreachable"});
    cases.push_back({L"https://" + PlainHost() + L"/page", L"\u2718 Unreachable"});
    cases.push_back({L"http://" + SecureHost() + L"/page", L"\u2718 Unreachable"});
    // ftp has no status code: a file that opens is valid, one that does not
    // is unreachable.
    cases.push_back({FtpUrl(L"/file.txt"), L"\u2714 OK"});
    cases.push_back({FtpUrl(L"/missing.txt"), L"\u2718 Unreachable"});
    cases.push_back({L"mailto:someone@mail.example", L""});
    for (const Case& c : cases) EXPECT_EQ(ValidateUrl(c.url), c.verdict) << c.url;
}

}  // namespace
