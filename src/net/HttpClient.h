#pragma once
// The program's HTTP(S) client on WinINet: one blocking call per request, no
// state kept between calls, so any thread may use it at any time. Every
// request carries the product's user agent, bypasses the cache, sends no
// cookies and never shows a prompt; the secure flag is set for https only.
// A reply costs bounded time and memory however the server behaves: the body
// is read up to a byte limit and within a time budget.
#include <windows.h>

#include <string>

inline constexpr wchar_t kUserAgent[] = L"Vantrelix/1.3.5";

// Raw bytes as they came over the wire.
using HttpBytes = std::string;

struct HttpRequest {
    std::wstring url;
    const wchar_t* method = L"GET";
    std::wstring headers;  // extra request headers, each ending in "\r\n"
    HttpBytes body;        // sent as it is (for a POST)
    // Soft limit of the body: reading stops after the 4096-byte chunk that
    // reaches it, so a body may exceed it by up to 4095 bytes. 0 reads none.
    DWORD maxBytes = 0;
    // Connect, send and every single receive.
    DWORD timeoutMs = 2000;
    // The whole body read: a server that trickles a byte now and then is cut
    // off here, not after maxBytes receive timeouts.
    DWORD readBudgetMs = 8000;
    // The whole request, from sending to closing: a server that trickles its
    // headers (each byte inside the receive timeout) is cut off here. A
    // request whose headers have not come by then is unreachable.
    DWORD deadlineMs = 20000;
};

enum class HttpOutcome {
    NoSession,    // WinINet could not be opened at all
    Unreachable,  // no connection, name not resolved, refused, timed out, bad TLS
    Answered,     // the server answered; status 0 when the protocol has none (ftp)
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::NoSession;
    DWORD status = 0;
    std::wstring statusText;
    HttpBytes body;
};

HttpResponse HttpSend(const HttpRequest& request);

// GET with the usual 2000 ms timeouts; the body whatever the status (an
// error page comes back like any page). Empty means nothing was received.
HttpBytes HttpGet(const std::wstring& url, DWORD maxBytes);

// The text as an ASCII URL query value: UTF-8 bytes, unreserved characters of
// RFC 3986 as they are, every other byte as "%XX".
std::wstring PercentEncode(const std::wstring& text);

// The first quoted text after the first occurrence of "key" in the reply,
// without a JSON parser: no escape is undone, and a key whose value is not a
// string yields the next quoted text. Empty when anything is missing.
std::wstring JsonPickString(const HttpBytes& reply, const std::string& key);

// True for "http://" and "https://" URLs (letter case ignored).
bool IsHttpUrl(const std::wstring& url);
bool IsHttpsUrl(const std::wstring& url);
