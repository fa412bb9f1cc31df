#include "net/PageTitle.h"

#include <windows.h>

#include <algorithm>

namespace {

std::wstring Decode(const std::string& bytes) {
    const int size = static_cast<int>(bytes.size());
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    if (n <= 0) {
        codePage = 1252;
        flags = 0;
        n = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
        if (n <= 0) return {};
    }
    std::wstring text(n, L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), size, text.data(), n);
    return text;
}

// One pass per reference, left to right, resuming after what was put in, so
// "&amp;lt;" becomes "&lt;" in the first pass and "<" in the second.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Titles are shown on one grid line and sent to other programs: a bell, an
// escape or a NUL from a hostile page must not come along.
std::wstring WithoutControls(const std::wstring& text) {
    std::wstring clean;
    clean.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\t')
            clean += L' ';
        else if (c == L'\r' || c == L'\n')
            clean += c;
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            continue;
        else
            clean += c;
    }
    return clean;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::wstring ExtractPageTitle(const std::string& bytes) {
    if (bytes.size() <= 5) return {};
    std::string low = bytes;
    std::transform(low.begin(), low.end(), low.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    const size_t open = low.find("<title");
    if (open == std::string::npos) return {};
    const size_t gt = low.find('>', open);
    if (gt == std::string::npos) return {};
    const size_t start = gt + 1;
    if (low.size() - start < 8) return {};
    const size_t close = low.find("</title>", start);
    if (close == std::string::npos) return {};
    size_t from = start, to = close;
    while (from < to && IsBlank(bytes[from])) ++from;
    while (to > from && IsBlank(bytes[to - 1])) --to;
    if (from == to) return {};
    std::wstring title = Decode(bytes.substr(from, to - from));
    const std::pair<const wchar_t*, const wchar_t*> references[] = {
        {L"&amp;", L"&"},   {L"&lt;", L"<"},   {L"&gt;", L">"},     {L"&quot;", L"\""},
        {L"&#39;", L"'"},   {L"&apos;", L"'"}, {L"&nbsp;", L" "},
    };
    for (const auto& [reference, text] : references) ReplaceAll(title, reference, text);
    return WithoutControls(title);
}
