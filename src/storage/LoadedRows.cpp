#include "storage/LoadedRows.h"

#include <vector>

#include "model/AppState.h"
#include "model/TextUtil.h"
#include "storage/CatalogueShape.h"
#include "storage/SaveRowSteps.h"
#include "storage/SqliteHandles.h"

namespace {

bool CatalogueEmpty() {
    const AppState& a = g_app;
    return a.allUrls.empty() && a.titles.empty() && a.createdAt.empty() && a.updatedAt.empty() &&
           a.openCounts.empty() && a.lastOpenedAt.empty() && a.pinnedUrls.empty() && a.reminderDates.empty() &&
           a.reminderActions.empty() && a.reminderRepeats.empty() && a.urlTags.empty();
}

}  // namespace

bool TextStoredExactly(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT) return false;
    return Utf8FromWide(ColumnText(stmt, column)) == ColumnBytes(stmt, column);
}

// The counter is read while the transaction holds the shared lock, so no
// commit can come between it and the rows.
LoadedRows::LoadedRows(sqlite3* db, const std::wstring& path) : db_(db) {
    rows_.path = path;
    catalogueWasEmpty_ = CatalogueEmpty();
    inTransaction_ = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (inTransaction_ && TakeReadLock(db) && JournalKeepsChangeCounter(db)) counter_ = ReadFileChangeCounter(path);
}

LoadedRows::~LoadedRows() {
    if (inTransaction_) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
}

void LoadedRows::ExpectUrlRows(size_t count) {
    expected_ = count;
    rows_.urls.reserve(count);
}

const StoredUrlRow* LoadedRows::Take(sqlite3_stmt* stmt, const StoredUrlColumns& at, StoredUrlTexts& texts) {
    std::wstring url;
    StoredUrlRow row;
    ++read_;
    if (!ReadStoredUrlRow(stmt, at, url, row, texts)) {
        complete_ = false;
        return nullptr;
    }
    auto [it, fresh] = rows_.urls.emplace(std::move(url), std::move(row));
    if (!fresh) {
        complete_ = false;
        return nullptr;
    }
    lastUrl_ = &it->first;
    return &it->second;
}

void LoadedRows::NoteFiled(int catalogueGroupId, const StoredUrlRow* row, bool accepted) {
    if (!accepted || !row || renamedGroups_.count(row->groupRowId)) {
        inStep_ = false;
        return;
    }
    auto [it, fresh] = next_.try_emplace(catalogueGroupId, row->groupRowId, 0);
    if (it->second.first != row->groupRowId || it->second.second != row->sortOrder) inStep_ = false;
    ++it->second.second;
}

// The save writes a URL's links again when they differ from the tags the
// catalogue lists for it, order included; the load took them in as stored
// only when they are all equal and no stored link is left over.
bool LoadedRows::ReadTagLinks(sqlite3* db) {
    if (!complete_) return true;
    if (!ReadStoredTagLinks(db, rows_)) {
        complete_ = false;
        return true;
    }
    if (!inStep_) return true;
    std::unordered_map<std::wstring, int64_t> tagIds;
    if (!save_detail::ReadTagRowIds(db, tagIds)) {
        inStep_ = false;
        return true;
    }
    save_detail::WantedLinks links(tagIds);
    const std::vector<int64_t> none;
    std::vector<int64_t> want;
    size_t matched = 0;
    for (const auto& [url, tags] : g_app.urlTags) {
        if (tags.empty()) continue;
        auto row = rows_.urls.find(url);
        if (row == rows_.urls.end()) continue;
        want.clear();
        links.Append(tags, want);
        auto stored = rows_.tagLinks.find(row->second.id);
        if (want != (stored == rows_.tagLinks.end() ? none : stored->second.tagIds)) {
            inStep_ = false;
            return true;
        }
        if (!want.empty()) ++matched;
    }
    if (matched != rows_.tagLinks.size()) inStep_ = false;
    return true;
}

void LoadedRows::Keep() {
    // Rows the join left out (a group row missing) are not known here.
    if (!inTransaction_ || !counter_ || !complete_ || read_ != expected_) return;
    rows_.valid = true;
    rows_.changeCounter = *counter_;
    rows_.saveCount = g_storedRows.saveCount;
    rows_.catalogueInStep = inStep_ && catalogueWasEmpty_ && rows_.urls.size() == g_app.allUrls.size();
    if (rows_.catalogueInStep) rows_.shape = MeasureCatalogue();
    rows_.editCountInStep = CatalogueEditCount();
    g_storedRows = std::move(rows_);
}
