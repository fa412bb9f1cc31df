#pragma once
// Shared by the tests of the bookmark HTML, Firefox and CSV files: temporary
// files, the committed fixtures, and a catalogue compared as a whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/AppState.h"
#include "test_files.h"
#include "url_text_support.h"

inline std::wstring InterchangeTempPath(const std::wstring& name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"vantrelix_interchange_" + name;
}

// Groups with their URL lists in order, then every per-URL text the
// interchange files carry, as one text: equal texts are equal catalogues.
inline std::wstring CatalogueText() {
    std::wstring text;
    for (const UrlGroup& group : g_app.groups) {
        text += L"[" + group.name + L"]\n";
        for (const std::wstring& url : group.urls) text += L"  " + url + L"\n";
    }
    text += L"urls:";
    for (const std::wstring& url : g_app.allUrls) text += L" " + url;
    text += L"\ntitles:";
    for (const auto& [url, title] : g_app.titles) text += L" " + url.str() + L"=" + title;
    text += L"\ncreated:";
    for (const auto& [url, created] : g_app.createdAt) text += L" " + url.str() + L"=" + created;
    text += L"\ntags:";
    for (const auto& [url, tags] : g_app.urlTags)
        for (const std::wstring& tag : tags) text += L" " + url.str() + L"=" + tag;
    return text;
}

// Every URL of allUrls sits in exactly one group, and nothing else does.
inline void ExpectCatalogueConsistent() {
    size_t filed = 0;
    for (const UrlGroup& group : g_app.groups) {
        filed += group.urls.size();
        for (const std::wstring& url : group.urls) EXPECT_EQ(g_app.allUrls.count(url), 1u);
    }
    EXPECT_EQ(filed, g_app.allUrls.size());
}
