#include "storage/FaviconStore.h"

#include <optional>

#include "storage/Database.h"
#include "storage/SqliteHandles.h"
#include "storage/StoredRows.h"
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

// The stored rows that let the next save write only its changes describe
// the file as of our last commit; this commit keeps them valid when the file
// was as we left it. The meta row is written again so that the commit always
// writes something and so always advances the change counter by one.
void StoreFavicons(const std::vector<std::pair<std::wstring, std::string>>& icons) {
    if (icons.empty()) return;
    const std::wstring path = DatabasePath();
    const std::optional<uint32_t> counterBeforeOpen = ReadFileChangeCounter(path);
    SqliteConnection db(OpenDatabase());
    if (!db) return;
    if (sqlite3_exec(db.get(), "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    uint32_t counter = 0;
    const bool keepRows = FileAsWeLeftIt(db.get(), path, g_storedRows, counterBeforeOpen, counter);
    bool ok = sqlite3_exec(db.get(), "INSERT OR REPLACE INTO meta (key, value) VALUES ('version', '1.3.5');", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    {
        SqliteStatement insert(db.get(), "INSERT OR IGNORE INTO favicons (domain, data) VALUES (?, ?);");
        ok = ok && insert;
        for (const auto& [domain, bytes] : icons) {
            if (!ok) break;
            if (domain.empty() || bytes.empty()) continue;
            BindText(insert.get(), 1, domain);
            sqlite3_bind_blob(insert.get(), 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(insert.get()) == SQLITE_DONE;
            sqlite3_reset(insert.get());
        }
    }
    if (!ok || sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
        return;
    }
    if (keepRows) g_storedRows.changeCounter = counter + 1;
}

void StoreFavicon(const std::wstring& domain, const std::string& bytes) { StoreFavicons({{domain, bytes}}); }
