/*
 * Supplies the row-level steps that both partial saves share. LookUpUrlRow gathers one URL's
 * catalogue values, and RecordWrittenRow stores their digests after an upsert. SequenceCatchUp
 * collects skipped upserts through Skip and takes their sequence values in one statement on Flush.
 * WantedLinks works out a row's tag ids, and LinkWriter writes them.
 */
#include "storage/SaveRowSteps.h"

#include <algorithm>

#include "model/AppState.h"
#include "model/TextUtil.h"

namespace save_detail {

WantedUrlRow LookUpUrlRow(const std::wstring& url, int64_t groupRowId, int position) {
    // Text fields point into g_app's maps or at TextOf's static empty value, so `w` stays valid
    // only while `url` and those entries are unchanged.
    WantedUrlRow w;
    w.url = &url;
    w.groupRowId = groupRowId;
    w.position = position;
    w.title = &TextOf(g_app.titles, url);
    w.created = &TextOf(g_app.createdAt, url);
    w.updated = &TextOf(g_app.updatedAt, url);
    w.lastOpened = &TextOf(g_app.lastOpenedAt, url);
    w.reminderDate = &TextOf(g_app.reminderDates, url);
    w.openCount = IntOf(g_app.openCounts, url);
    w.reminderAction = IntOf(g_app.reminderActions, url);
    w.reminderRepeat = IntOf(g_app.reminderRepeats, url);
    w.pinned = g_app.pinnedUrls.count(url) ? 1 : 0;
    return w;
}

TextDigest TitleDigestAsWritten(const WantedUrlRow& w) {
    // Zero stands for the NULL that BindUrlRow binds when the title repeats the URL.
    return *w.title == *w.url ? 0 : DigestAsWritten(*w.title);
}

TextDigest ValuesDigestAsWritten(const WantedUrlRow& w) {
    // Group, position and title are kept apart from this digest, and `created` is left out because
    // the upsert keeps an already stored stamp.
    return UrlValuesDigest({DigestAsWritten(*w.updated), DigestAsWritten(*w.lastOpened),
                            DigestAsWritten(*w.reminderDate), w.openCount, w.pinned, w.reminderAction,
                            w.reminderRepeat});
}

void RecordWrittenRow(const WantedUrlRow& w, StoredUrlRow& s) {
    s.groupRowId = w.groupRowId;
    s.sortOrder = w.position;
    s.title = TitleDigestAsWritten(w);
    s.values = ValuesDigestAsWritten(w);
    // Once true it stays true, because COALESCE in the upsert never clears a stored stamp.
    s.hasCreated = s.hasCreated || !w.created->empty();
    s.foreignTypes = false;
    // The row now holds exactly these values; a second catalogue URL stored
    // under the same text is compared again when it comes.
    s.valuesEqual = false;
    s.valuesCheckedBySave = 0;
}

SequenceCatchUp::SequenceCatchUp(SaveTransaction& tx, sqlite3* db)
    : tx_(tx),
      db_(db),
      update_(db, "UPDATE sqlite_sequence SET seq = seq + ? WHERE name = 'urls';"),
      insert_(db, "INSERT INTO sqlite_sequence (name, seq) SELECT 'urls', COALESCE(MAX(id), 0) + ? FROM urls;") {}

bool SequenceCatchUp::Flush() {
    if (pending_ == 0) return true;
    if (!update_) return false;
    sqlite3_bind_int64(update_.get(), 1, pending_);
    bool ok = tx_.Step(update_.get());
    if (ok && sqlite3_changes(db_) == 0) {
        // No sequence row yet: the rewrite's attempts would have created it.
        if (!insert_) return false;
        sqlite3_bind_int64(insert_.get(), 1, pending_);
        // Example: with no urls entry, MAX(id) 7 and 3 pending, seq is set to 10, so the next
        // insert takes 11.
        ok = tx_.Step(insert_.get());
    }
    // Cleared even after a failure, so a later Flush cannot add the same skips twice.
    pending_ = 0;
    return ok;
}

bool ReadTagRowIds(sqlite3* db, std::unordered_map<std::wstring, int64_t>& ids) {
    ids.clear();
    SqliteStatement query(db, "SELECT id, name FROM tags;");
    if (!query) return false;
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        std::wstring name = ColumnText(query.get(), 1);
        // A non-text name, or one whose bytes differ from the UTF-8 this program would write for
        // the decoded text, refuses the whole read.
        if (sqlite3_column_type(query.get(), 1) != SQLITE_TEXT || Utf8FromWide(name) != ColumnBytes(query.get(), 1))
            return false;
        ids[name] = sqlite3_column_int64(query.get(), 0);
    }
    return rc == SQLITE_DONE;
}

void WantedLinks::Append(const std::vector<std::wstring>& tags, std::vector<int64_t>& links) {
    for (const std::wstring& tag : tags) {
        auto id = tagIds_.find(StoredForm(tag, scratch_));
        // The linear search keeps first-seen order; `links` may already hold ids from another URL
        // with the same stored text.
        if (id != tagIds_.end() && std::find(links.begin(), links.end(), id->second) == links.end())
            links.push_back(id->second);
    }
}

LinkWriter::LinkWriter(SaveTransaction& tx, sqlite3* db)
    : tx_(tx), removeAll_(db, "DELETE FROM url_tags WHERE url_id = ?;"),
      insert_(db, "INSERT INTO url_tags (url_id, tag_id) VALUES (?, ?);") {}

bool LinkWriter::Rewrite(int64_t urlId, const std::vector<int64_t>& tagIdsInOrder) {
    bool ok = true;
    sqlite3_bind_int64(removeAll_.get(), 1, urlId);
    // Each insert is still tried after a failure; `ok` only reports that one of them failed.
    ok &= tx_.Step(removeAll_.get());
    for (int64_t tagId : tagIdsInOrder) {
        sqlite3_bind_int64(insert_.get(), 1, urlId);
        sqlite3_bind_int64(insert_.get(), 2, tagId);
        ok &= tx_.Step(insert_.get());
    }
    return ok;
}

}  // namespace save_detail
