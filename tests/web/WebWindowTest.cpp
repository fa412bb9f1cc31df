#include "WebWindowTest.h"

#include <sqlite3.h>

#include "WebStandIn.h"
#include "model/CatalogueViews.h"
#include "net/FaviconFetch.h"
#include "ui/FaviconImages.h"

namespace {

std::string Utf8(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(n > 0 ? n - 1 : 0);
    return out;
}

std::wstring Query(const std::wstring& dbPath, const char* sql, const std::wstring& bind) {
    sqlite3* db = nullptr;
    std::wstring result = L"(none)";
    if (sqlite3_open_v2(Utf8(dbPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
            if (!bind.empty()) sqlite3_bind_text16(query, 1, bind.c_str(), (int)(bind.size() * 2), SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) {
                auto text = static_cast<const wchar_t*>(sqlite3_column_text16(query, 0));
                result = text ? text : L"";
            }
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

void WebWindowTest::SetUp() {
    MainWindowTest::SetUp();
    g_settings.fetchPageTitles = true;
    g_settings.faviconService = L"https://" + SecureHost();
}

void WebWindowTest::StartWebWindow() {
    EditCatalogue() = AppState{};
    g_grid = GridState{};
    ForgetFaviconIndex();
    // The window tests' fixture turns downloads off once the window is up;
    // here they stay on.
    ASSERT_TRUE(InitInstance(GetModuleHandleW(nullptr)));
    ASSERT_NE(g_mainWindow, nullptr);
    ASSERT_EQ(g_catalogueViews.urlFiled, &StartFaviconFetch);
    PumpFor(50);  // also drops the quit message an earlier window left
}

bool WebWindowTest::WaitForFetches(DWORD timeoutMs) {
    bool done = PumpUntil([] { return TitlesInFlight() == 0 && HostsInFlight() == 0; }, timeoutMs);
    ApplyFetchResults();
    return done;
}

std::wstring WebWindowTest::StoredTitle(const std::wstring& url) {
    return Query(dbPath_, "SELECT coalesce(title, '') FROM urls WHERE url = ?;", url);
}

std::wstring WebWindowTest::StoredIconHosts() {
    return Query(dbPath_, "SELECT coalesce(group_concat(domain, ' '), '') FROM (SELECT domain FROM favicons ORDER BY domain);",
                 L"");
}
