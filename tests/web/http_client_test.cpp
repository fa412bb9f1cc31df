// The HTTP client against the local stand-in, over plain HTTP and HTTPS.
#include <gtest/gtest.h>

#include "Liveness.h"
#include "WebStandIn.h"
#include "net/HttpClient.h"
#include "net/ReplyCutOff.h"

namespace {

struct Transport {
    const char* name;
    std::wstring (*url)(const std::wstring& path);
};

class HttpClientTest : public testing::TestWithParam<Transport> {
   protected:
    std::wstring Url(const std::wstring& path) { return GetParam().url(path); }
};

INSTANTIATE_TEST_SUITE_P(Both, HttpClientTest,
                         testing::Values(Transport{"http", PlainUrl}, Transport{"https", SecureUrl}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HttpClientTest, GetReturnsThePageBytesAndSendsTheUserAgent) {
    EXPECT_EQ(HttpGet(Url(L"/page"), 8192), "<html><head><title>Plain page</title></head></html>");
    EXPECT_EQ(HttpGet(Url(L"/agent"), 8192), "Vantrelix/1.3.5");
}

TEST_P(HttpClientTest, AnErrorPageIsReturnedLikeAnyBody) {
    EXPECT_EQ(HttpGet(Url(L"/missing"), 8192), "<title>Not here</title>");
    EXPECT_EQ(HttpGet(Url(L"/broken"), 8192), "<title>Server broke</title>");
}

TEST_P(HttpClientTest, RedirectsAreFollowed) {
    HttpRequest request;
    request.url = Url(L"/redirect");
    request.maxBytes = 8192;
    HttpResponse response = HttpSend(request);
    EXPECT_EQ(response.outcome, HttpOutcome::Answered);
    EXPECT_EQ(response.status, 200u);
    EXPECT_EQ(response.body, "<html><head><title>Plain page</title></head></html>");
}

TEST_P(HttpClientTest, StatusAndReasonOfTheAnswerAreReported) {
    struct Case {
        const wchar_t* path;
        DWORD status;
        const wchar_t* text;
    };
    for (const Case& c : {Case{L"/page", 200, L"OK"}, Case{L"/missing", 404, L"Not Found"},
                          Case{L"/broken", 500, L"Internal Server Error"}}) {
        HttpRequest request;
        request.url = Url(c.path);
        HttpResponse response = HttpSend(request);
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.statusText, c.text) << c.path;
        EXPECT_TRUE(response.body.empty()) << "no body is read without a byte limit";
    }
}

TEST_P(HttpClientTest, APostSendsItsBodyAndHeaders) {
    HttpRequest request;
    request.url = Url(L"/upload");
    request.method = L"POST";
    request.headers = L"Content-Type: multipart/form-data; boundary=XyZ\r\n";
    request.body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\nabc\r\n--XyZ--\r\n";
    request.maxBytes = 4096;
    HttpResponse response = HttpSend(request);
    EXPECT_EQ(response.status, 200u);
    const std::string expected = "got " + std::to_string(request.body.size()) + " bytes: --XyZ";
    EXPECT_EQ(response.body.substr(0, expected.size()), expected);
}

// Without the watch of WinINet's receives nothing can end a reply early, and
// the hostile replies below would hang instead of failing.
TEST(ReplyWatchTest, IsInstalledInWinInet) { EXPECT_TRUE(InstallReplyWatch()); }

// Hostile replies: each costs bounded memory, and each returns at all (the
// closing of a reply cut short reads no more of it).
TEST_P(HttpClientTest, ABodyIsReadUpToTheLimitAndTheChunkThatCrossedIt) {
    for (const wchar_t* path : {L"/hostile/endless", L"/hostile/huge", L"/hostile/chunked"}) {
        const std::wstring url = Url(path);
        std::optional<HttpBytes> body = ReturnsWithin<HttpBytes>(kLivenessBoundMs, [url] { return HttpGet(url, 8192); });
        ASSERT_TRUE(body.has_value()) << path << " did not return";
        EXPECT_GE(body->size(), 8192u) << path;
        EXPECT_LE(body->size(), 8192u + 4095u) << path;
    }
}

TEST_P(HttpClientTest, ATricklingServerIsCutOffWithWhatCameSoFar) {
    HttpRequest request;
    request.url = Url(L"/hostile/trickle");
    request.maxBytes = 8192;
    request.readBudgetMs = 1500;
    std::optional<HttpResponse> response =
        ReturnsWithin<HttpResponse>(kLivenessBoundMs, [request] { return HttpSend(request); });
    ASSERT_TRUE(response.has_value()) << "the request did not return";
    ASSERT_GE(response->body.size(), 7u);
    EXPECT_EQ(response->body.substr(0, 7), "<title>");
    EXPECT_LT(response->body.size(), 100u) << "a byte per 200 ms cannot fill the limit in the budget";
}

// The server pauses longer than the receive timeout, then streams the rest of
// a declared 10 GiB, or chunks for ever: the read that timed out ends the
// reply, and closing it reads no more.
TEST_P(HttpClientTest, AReadThatTimesOutEndsTheReplyWithoutDrainingTheRest) {
    for (const wchar_t* path : {L"/hostile/pause-huge", L"/hostile/pause-chunked"}) {
        HttpRequest request;
        request.url = Url(path);
        request.maxBytes = 8192;
        std::optional<HttpResponse> response =
            ReturnsWithin<HttpResponse>(kLivenessBoundMs, [request] { return HttpSend(request); });
        ASSERT_TRUE(response.has_value()) << path << " did not return";
        EXPECT_EQ(response->outcome, HttpOutcome::Answered) << path;
        EXPECT_EQ(response->body, "<title>") << path << ": the read stopped at the pause";
    }
}

// Headers a byte a second never time out a receive; the request's deadline
// ends them, and a request without its headers is unreachable.
TEST_P(HttpClientTest, HeadersThatTrickleAreEndedByTheRequestDeadline) {
    HttpRequest request;
    request.url = Url(L"/hostile/slow-headers");
    request.maxBytes = 8192;
    request.deadlineMs = 3000;
    std::optional<HttpResponse> response =
        ReturnsWithin<HttpResponse>(kLivenessBoundMs, [request] { return HttpSend(request); });
    ASSERT_TRUE(response.has_value()) << "the request did not return";
    EXPECT_EQ(response->outcome, HttpOutcome::Unreachable);
    EXPECT_TRUE(response->body.empty());
}

TEST_P(HttpClientTest, BinaryBytesComeBackUnchanged) {
    HttpBytes body = HttpGet(Url(L"/hostile/binary"), 200000);
    ASSERT_EQ(body.size(), 256u * 400u + 22u);
    EXPECT_EQ(static_cast<unsigned char>(body[255]), 255);
    EXPECT_EQ(body[256], '\0');
}

TEST(HttpClientFailures, ARefusedConnectionGivesNothing) {
    EXPECT_TRUE(HttpGet(RefusedUrl(L"/page"), 8192).empty());
    HttpRequest request;
    request.url = RefusedUrl(L"/page");
    EXPECT_EQ(HttpSend(request).outcome, HttpOutcome::Unreachable);
}

TEST(HttpClientFailures, AServerThatNeverAnswersTimesOutEmpty) {
    HttpRequest request;
    request.url = PlainUrl(L"/hang");
    request.maxBytes = 8192;
    HttpResponse response = HttpSend(request);
    EXPECT_EQ(response.outcome, HttpOutcome::Unreachable);
    EXPECT_TRUE(response.body.empty());
}

// The secure flag belongs to https alone: with it, a plain http URL would be
// spoken to in TLS and fail.
TEST(HttpClientFailures, HttpsToAPlainServerFailsWhilePlainHttpAnswers) {
    EXPECT_TRUE(HttpGet(L"https://" + PlainHost() + L"/page", 8192).empty());
    EXPECT_FALSE(HttpGet(L"http://" + PlainHost() + L"/page", 8192).empty());
}

}  // namespace
