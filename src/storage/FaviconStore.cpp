#include "storage/FaviconStore.h"

#include "storage/Database.h"
#include "storage/SqliteHandles.h"
#include "ui/FaviconImages.h"

void LoadFaviconCache(sqlite3* db) {
    if (!FaviconImageList || !db) return;
    SqliteStatement select(db, "SELECT domain, data FROM favicons;");
    if (!select) return;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const std::wstring domain = ColumnText(select.get(), 0);
        const void* blob = sqlite3_column_blob(select.get(), 1);
        const int length = sqlite3_column_bytes(select.get(), 1);
        if (domain.empty() || !blob || length <= 0 || g_faviconIndex.count(domain)) continue;
        const int index = AddFaviconIcon(std::string(static_cast<const char*>(blob), length));
        if (index > 0) g_faviconIndex[domain] = index;
    }
}

void StoreFavicons(const std::vector<std::pair<std::wstring, std::string>>& icons) {
    if (icons.empty()) return;
    SqliteConnection db(OpenDatabase());
    if (!db) return;
    sqlite3_exec(db.get(), "BEGIN;", nullptr, nullptr, nullptr);
    {
        SqliteStatement insert(db.get(), "INSERT OR IGNORE INTO favicons (domain, data) VALUES (?, ?);");
        if (!insert) return;
        for (const auto& [domain, bytes] : icons) {
            if (domain.empty() || bytes.empty()) continue;
            BindText(insert.get(), 1, domain);
            sqlite3_bind_blob(insert.get(), 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert.get());
            sqlite3_reset(insert.get());
        }
    }
    sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr);
}

void StoreFavicon(const std::wstring& domain, const std::string& bytes) { StoreFavicons({{domain, bytes}}); }
