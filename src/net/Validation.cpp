/*
 * Checks whether an http, https or ftp URL answers and turns the result into a short verdict. The
 * verdict starts with a check mark or a cross, and IsInvalidVerdict reads that first character
 * back. Other schemes get an empty verdict and are never requested.
 */
#include "net/Validation.h"

#include <cwchar>
#include <cwctype>

#include "net/HttpClient.h"

namespace {

constexpr DWORD kValidationTimeoutMs = 5000;
constexpr wchar_t kValidMark = L'\u2714';
constexpr wchar_t kInvalidMark = L'\u2718';

bool IsFtpUrl(const std::wstring& url) {
    if (url.size() < 6) return false;
    const wchar_t* prefix = L"ftp://";
    for (size_t i = 0; i < 6; ++i)
        if (std::towlower(url[i]) != prefix[i]) return false;
    return true;
}

std::wstring Verdict(wchar_t mark, DWORD code, const std::wstring& reason) {
    wchar_t text[256];
    swprintf(text, 256, L"%lc %u %ls", mark, static_cast<unsigned>(code), reason.c_str());
    return text;
}

}  // namespace

bool CanValidateUrl(const std::wstring& url) { return IsHttpUrl(url) || IsHttpsUrl(url) || IsFtpUrl(url); }

bool IsInvalidVerdict(const std::wstring& status) { return !status.empty() && status[0] == kInvalidMark; }

std::wstring ValidateUrl(const std::wstring& url) {
    if (!CanValidateUrl(url)) return {};
    HttpRequest request;
    request.url = url;
    request.timeoutMs = kValidationTimeoutMs;
    const HttpResponse response = HttpSend(request);
    switch (response.outcome) {
        case HttpOutcome::NoSession: return L"\u2718 Connection Error";
        case HttpOutcome::Unreachable: return L"\u2718 Unreachable";
        case HttpOutcome::Answered: break;
    }
    // An answer that carries no status number is counted as valid.
    if (response.status == 0) return L"\u2714 OK";
    // Redirects (3xx) count as valid. A 404 gives the cross, then "404", then the server's status
    // text.
    const bool valid = response.status >= 200 && response.status <= 399;
    return Verdict(valid ? kValidMark : kInvalidMark, response.status, response.statusText);
}
