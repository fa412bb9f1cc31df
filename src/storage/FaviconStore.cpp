/*
 * Loads stored favicons from the database into the image list and host index, and stores newly
 * downloaded icons through the fetched-write path on the calling thread rather than on the writer
 * thread.
 */
#include "storage/FaviconStore.h"

#include <optional>

#include "storage/Database.h"
#include "storage/FetchedWrites.h"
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
        // A host already indexed keeps its first image; later rows for it are skipped.
        if (domain.empty() || !blob || length <= 0 || g_faviconIndex.count(domain)) continue;
        const int index = AddFaviconIcon(std::string(static_cast<const char*>(blob), length));
        // Only a positive index is recorded, so that host's icon is asked for again.
        if (index > 0) g_faviconIndex[domain] = index;
    }
}

void StoreFavicons(const std::vector<std::pair<std::wstring, std::string>>& icons) {
    if (icons.empty()) return;
    // Waits until no background write is queued or running and takes in its outcome before
    // committing here.
    TakeInFetchedWrites(true);
    // With no title URLs, PrepareFetchedWrite always returns a write.
    std::optional<FetchedWrite> write = PrepareFetchedWrite({}, icons);
    if (write) TakeInFetchedWrite(*write, CommitFetchedWrite(*write));
}

void StoreFavicon(const std::wstring& domain, const std::string& bytes) { StoreFavicons({{domain, bytes}}); }
