#pragma once
// Row-level pieces shared by the save of what changed and the save of newly
// filed URLs: what one URL row should hold, how the urls sequence is kept in
// step with the whole rewrite, and how tag links are worked out and written.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/SaveSteps.h"
#include "storage/StoredRows.h"

namespace save_detail {

// The catalogue's values for one URL row.
struct WantedUrlRow {
    const std::wstring* url = nullptr;
    int64_t groupRowId = 0;
    int position = 0;
    const CompactText* title = nullptr;
    const CompactText* created = nullptr;
    const CompactText* updated = nullptr;
    const CompactText* lastOpened = nullptr;
    const std::wstring* reminderDate = nullptr;
    int openCount = 0;
    int pinned = 0;
    int reminderAction = 0;
    int reminderRepeat = 0;
};

// The values of one URL looked up directly, for the few rows that are written.
WantedUrlRow LookUpUrlRow(const std::wstring& url, int64_t groupRowId, int position);
// The digests of what the upsert of `w` writes (StoredUrlRow::title and
// StoredUrlRow::values).
TextDigest TitleDigestAsWritten(const WantedUrlRow& w);
TextDigest ValuesDigestAsWritten(const WantedUrlRow& w);
// Makes `s` hold what the upsert of `w` left in the file.
void RecordWrittenRow(const WantedUrlRow& w, StoredUrlRow& s);

// Each upsert of an unchanged row that is skipped would have taken one value
// of the urls sequence; the skipped values are taken in one update before
// the next real insert, so new rows get the ids the whole rewrite gives them.
class SequenceCatchUp {
   public:
    SequenceCatchUp(SaveTransaction& tx, sqlite3* db);
    void Skip(int64_t count = 1) { pending_ += count; }
    bool Flush();

   private:
    SaveTransaction& tx_;
    sqlite3* db_;
    SqliteStatement update_, insert_;
    int64_t pending_ = 0;
};

// Tag names by row id, read as stored; false when one of them is text this
// program would write differently, so that matching by name is not exact.
bool ReadTagRowIds(sqlite3* db, std::unordered_map<std::wstring, int64_t>& ids);

// The tag links of one URL row as the whole rewrite inserts them: the
// catalogue's tags of every URL stored under that text, in URL order and
// list order, each tag once (a repeated link is refused by the key), and
// only tags that have a row.
class WantedLinks {
   public:
    explicit WantedLinks(const std::unordered_map<std::wstring, int64_t>& tagIds) : tagIds_(tagIds) {}
    void Append(const std::vector<std::wstring>& tags, std::vector<int64_t>& links);

   private:
    const std::unordered_map<std::wstring, int64_t>& tagIds_;
    std::wstring scratch_;
};

// Writes a URL row's links again: all removed, then its tags in list order.
class LinkWriter {
   public:
    LinkWriter(SaveTransaction& tx, sqlite3* db);
    bool Ready() const { return removeAll_ && insert_; }
    // False when a statement failed.
    bool Rewrite(int64_t urlId, const std::vector<int64_t>& tagIdsInOrder);

   private:
    SaveTransaction& tx_;
    SqliteStatement removeAll_, insert_;
};

}  // namespace save_detail
