#pragma once
// The stored rows a load reads anyway, kept for the first save after it so
// that the save does not read all of them again, and whether the catalogue
// the load built holds every row exactly as stored (then a save of newly
// filed URLs may leave every other row unread).
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "storage/StoredRows.h"

// Stored text that does not come back byte for byte from its UTF-16 form.
bool TextStoredExactly(sqlite3_stmt* stmt, int column);

class LoadedRows {
   public:
    // Begins the load's read transaction on `db` and reads the file's change
    // counter under its lock.
    LoadedRows(sqlite3* db, const std::wstring& path);
    ~LoadedRows();
    LoadedRows(const LoadedRows&) = delete;
    LoadedRows& operator=(const LoadedRows&) = delete;

    // A stored group whose rows the save would not find under the name of
    // the catalogue group that took them.
    void NoteGroupRenamed(int64_t groupRowId) { renamedGroups_.insert(groupRowId); }
    void ExpectUrlRows(size_t count);
    // The urls row under the statement's cursor, kept, its texts in `texts`;
    // nullptr when it cannot be kept (its URL is text this program would
    // write differently).
    const StoredUrlRow* Take(sqlite3_stmt* stmt, const StoredUrlColumns& at, StoredUrlTexts& texts);
    // The URL text of the row last kept.
    const UrlText& LastUrl() const { return *lastUrl_; }
    // The catalogue takes a row with other values than stored, or not at all.
    void NoteRowNotAsStored() { inStep_ = false; }
    // A row was offered to a catalogue group; checks it lands where the
    // save would write it (same group row, same position).
    void NoteFiled(int catalogueGroupId, const StoredUrlRow* row, bool accepted);
    // Reads the tag links and checks them against the catalogue's tags;
    // always true: a failure here only leaves the rows unknown.
    bool ReadTagLinks(sqlite3* db);
    // After a complete load: the kept rows become the stored rows.
    void Keep();

   private:
    sqlite3* db_;
    bool inTransaction_ = false;
    std::optional<uint32_t> counter_;
    bool catalogueWasEmpty_ = false;
    StoredRows rows_;
    bool complete_ = true;
    bool inStep_ = true;
    size_t expected_ = 0, read_ = 0;
    const UrlText* lastUrl_ = nullptr;
    std::set<int64_t> renamedGroups_;
    // Catalogue group id -> (stored group row, next position).
    std::unordered_map<int, std::pair<int64_t, int64_t>> next_;
};
