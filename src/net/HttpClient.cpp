#include "net/HttpClient.h"

#include <wininet.h>

#include "net/ReplyCutOff.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

constexpr DWORD kChunkBytes = 4096;
constexpr DWORD kStatusTextRoom = 128;

// Owns one WinINet handle; the function that opens it closes it on every way
// out, and the request handle (declared later) is closed before its root.
class InternetHandle {
   public:
    explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_) InternetCloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(HINTERNET handle) {
        if (handle_) InternetCloseHandle(handle_);
        handle_ = handle;
    }

   private:
    HINTERNET handle_;
};

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    size_t n = wcslen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(text[i]) != prefix[i]) return false;
    return true;
}

// The secure flag on a plain http URL makes WinINet speak TLS to port 80,
// which fails: it belongs to https alone.
DWORD RequestFlags(const std::wstring& url) {
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_CACHE_WRITE;
    if (IsHttpsUrl(url)) flags |= INTERNET_FLAG_SECURE;
    return flags;
}

void SetTimeouts(HINTERNET root, DWORD ms) {
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_SEND_TIMEOUT})
        InternetSetOptionW(root, option, &ms, sizeof ms);
}

// Wine applies the receive and send timeouts only when they are set on the
// connection and the request handle (those on the root are not passed on),
// so http and https go through a connection of their own; ftp, which has no
// request of that kind, is opened by URL.
HINTERNET OpenByUrl(HINTERNET root, const HttpRequest& request) {
    return InternetOpenUrlW(root, request.url.c_str(), request.headers.empty() ? nullptr : request.headers.c_str(),
                            request.headers.empty() ? 0 : static_cast<DWORD>(-1), RequestFlags(request.url), 0);
}

// Opens the request into `req` (closed by its owner, after the reply watch
// is disarmed) and sends it; false when either fails.
bool OpenHttp(HINTERNET root, const HttpRequest& request, InternetHandle& connection, InternetHandle& req) {
    std::vector<wchar_t> host(256), path(2084), extra(2084);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlW(request.url.c_str(), static_cast<DWORD>(request.url.size()), 0, &parts)) return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
    std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";
    HINTERNET connect = InternetConnectW(root, host.data(), parts.nPort, nullptr, nullptr,
                                         INTERNET_SERVICE_HTTP, 0, 0);
    if (!connect) return false;
    connection.reset(connect);
    SetTimeouts(connect, request.timeoutMs);
    req.reset(HttpOpenRequestW(connect, request.method, object.c_str(), nullptr, nullptr, nullptr,
                               RequestFlags(request.url), 0));
    if (!req) return false;
    SetTimeouts(req.get(), request.timeoutMs);
    void* body = request.body.empty() ? nullptr : const_cast<char*>(request.body.data());
    return HttpSendRequestW(req.get(), request.headers.empty() ? nullptr : request.headers.c_str(),
                            request.headers.empty() ? 0 : static_cast<DWORD>(-1), body,
                            static_cast<DWORD>(request.body.size())) != FALSE;
}

void ReadStatus(HINTERNET req, HttpResponse& response) {
    DWORD code = 0, size = sizeof code;
    if (!HttpQueryInfoW(req, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size, nullptr)) code = 0;
    response.status = code;
    wchar_t text[kStatusTextRoom] = L"";
    DWORD bytes = sizeof text;
    if (HttpQueryInfoW(req, HTTP_QUERY_STATUS_TEXT, text, &bytes, nullptr))
        response.statusText.assign(text, std::min<size_t>(bytes / sizeof(wchar_t), kStatusTextRoom - 1));
}

// Asks how much has arrived before each read, so that a read never waits for
// a full chunk from a server that sends a byte at a time; each wait is bounded
// by the receive timeout and all of them by the read budget. True only when
// the body ended cleanly; false when it was stopped (byte limit, read budget)
// or a query or read failed (a timeout, a broken connection), which all
// leave an unknown rest on the wire.
bool ReadBodyToItsEnd(HINTERNET req, const HttpRequest& request, HttpBytes& body) {
    const ULONGLONG start = GetTickCount64();
    char chunk[kChunkBytes];
    for (;;) {
        if (body.size() >= request.maxBytes || GetTickCount64() - start >= request.readBudgetMs) return false;
        DWORD available = 0;
        if (!InternetQueryDataAvailable(req, &available, 0, 0)) return false;
        if (available == 0) return true;
        DWORD got = 0;
        if (!InternetReadFile(req, chunk, std::min<DWORD>(available, kChunkBytes), &got)) return false;
        if (got == 0) return true;
        body.append(chunk, got);
    }
}

// The whole request under the caller's watch, closing included: a close
// that would read the rest of a reply ends at the deadline too.
void SendWatched(const HttpRequest& request, ReplyWatch& watch, HttpResponse& response) {
    InternetHandle root(InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!root) return;
    SetTimeouts(root.get(), request.timeoutMs);
    response.outcome = HttpOutcome::Unreachable;
    InternetHandle connection;
    InternetHandle req;
    const bool http = IsHttpUrl(request.url) || IsHttpsUrl(request.url);
    bool sent = false;
    if (http) {
        sent = OpenHttp(root.get(), request, connection, req);
    } else {
        req.reset(OpenByUrl(root.get(), request));
        sent = static_cast<bool>(req);
    }
    if (!sent) return;
    // Headers that had not come when the deadline shut the socket down are
    // no answer, whatever WinINet made of the bytes it had.
    if (watch.Expired()) return;
    response.outcome = HttpOutcome::Answered;
    ReadStatus(req.get(), response);
    // A reply left unread (no body wanted, cut short, or a failed read) is
    // shut down before its handles close, so that closing does not read the
    // rest of it.
    if (request.maxBytes == 0 || !ReadBodyToItsEnd(req.get(), request, response.body)) watch.CutOff();
}

}  // namespace

bool IsHttpUrl(const std::wstring& url) { return StartsWithNoCase(url, L"http://"); }
bool IsHttpsUrl(const std::wstring& url) { return StartsWithNoCase(url, L"https://"); }

HttpResponse HttpSend(const HttpRequest& request) {
    HttpResponse response;
    ReplyWatch watch(request.deadlineMs);
    SendWatched(request, watch, response);
    return response;
}

HttpBytes HttpGet(const std::wstring& url, DWORD maxBytes) {
    HttpRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    return HttpSend(request).body;
}

std::wstring PercentEncode(const std::wstring& text) {
    std::wstring out;
    if (text.empty()) return out;
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return out;
    std::string utf8(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::wstring JsonPickString(const HttpBytes& reply, const std::string& key) {
    const std::string needle = "\"" + key + "\"";
    size_t at = reply.find(needle);
    if (at == std::string::npos) return {};
    size_t open = reply.find('"', at + needle.size());
    if (open == std::string::npos) return {};
    size_t close = reply.find('"', open + 1);
    if (close == std::string::npos) return {};
    std::string value = reply.substr(open + 1, close - open - 1);
    value = value.substr(0, value.find('\0'));
    if (value.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), out.data(), n);
    return out;
}
