#pragma once
// Lets tests compare the catalogue's shared URL texts and the containers
// keyed by them with plain texts, and prints them readably on failure.
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "model/CompactText.h"
#include "model/UrlText.h"

inline void PrintTo(const UrlText& url, std::ostream* out) {
    *out << '"';
    for (wchar_t c : url.str()) *out << (c < 128 ? static_cast<char>(c) : '?');
    *out << '"';
}

inline std::ostream& operator<<(std::ostream& out, const UrlText& url) {
    PrintTo(url, &out);
    return out;
}

template <class A, class B>
bool SameTexts(const A& a, const B& b) {
    if (a.size() != b.size()) return false;
    auto j = b.begin();
    for (auto i = a.begin(); i != a.end(); ++i, ++j)
        if (!(*i == *j)) return false;
    return true;
}

template <class V>
bool operator==(const std::pair<const UrlText, V>& a, const std::pair<const std::wstring, V>& b) {
    return a.first == b.first && a.second == b.second;
}

inline bool operator==(const std::vector<UrlText>& a, const std::vector<std::wstring>& b) { return SameTexts(a, b); }
inline bool operator==(const UrlSet& a, const std::set<std::wstring>& b) { return SameTexts(a, b); }
template <class V>
bool operator==(const UrlMap<V>& a, const std::map<std::wstring, V>& b) {
    return SameTexts(a, b);
}

// Stamps are kept compact; they compare with plain texts.
inline bool operator==(const std::pair<const UrlText, CompactText>& a,
                       const std::pair<const std::wstring, std::wstring>& b) {
    return a.first == b.first && a.second == b.second;
}
inline bool operator==(const UrlMap<CompactText>& a, const std::map<std::wstring, std::wstring>& b) {
    return SameTexts(a, b);
}

inline void PrintTo(const CompactText& text, std::ostream* out) {
    *out << '"';
    for (wchar_t c : text.str()) *out << (c < 128 ? static_cast<char>(c) : '?');
    *out << '"';
}

// A plain copy, for code that wants std::wstring containers.
inline std::vector<std::wstring> Texts(const std::vector<UrlText>& urls) {
    return std::vector<std::wstring>(urls.begin(), urls.end());
}
