/*
 * Decides whether a save after a capture may write only the newly filed URL rows, then writes
 * them. OnlyFiledRowsDiffer must pass first, since it fills firstNew with one start position per
 * catalogue group. WriteFiledUrlRows inserts from those positions on and records each new id in
 * `rows`, and WriteFiledTagLinks links only filed URLs that got a row. Both writers clear `exact`
 * on a failed statement and carry on, returning once the transaction is unhealthy.
 */
#include "storage/SaveFiled.h"

#include <unordered_set>

#include "model/AppState.h"
#include "storage/CatalogueShape.h"
#include "storage/SaveRowSteps.h"

namespace save_detail {

bool OnlyFiledRowsDiffer(const StoredRows& rows, const std::vector<std::wstring>& filed,
                         const std::map<std::wstring, int64_t>& groupsBefore,
                         const std::map<std::wstring, int64_t>& groupRowIds, std::vector<size_t>& firstNew) {
    if (!rows.catalogueInStep) return false;
    // Nothing filed: only a catalogue untouched since the rows matched it
    // leaves every URL row as it is.
    if (filed.empty() && rows.editCountInStep != CatalogueEditCount()) return false;
    // A deleted group row takes its URL rows with it.
    for (const auto& [name, id] : groupsBefore) {
        auto kept = groupRowIds.find(name);
        // A group that is absent after this save, or back under another id, had its row deleted,
        // and the URL rows that went with it would not be restored here.
        if (kept == groupRowIds.end() || kept->second != id) return false;
    }
    for (const UrlGroup& group : g_app.groups)
        if (!group.urls.empty() && !groupRowIds.count(group.name)) return false;
    // Example: 40 stored rows and 2 filed URLs pass only when the catalogue holds exactly 42 URLs.
    if (rows.urls.size() + filed.size() != g_app.allUrls.size()) return false;
    if (!GrewOnlyByFiling(rows.shape, filed, firstNew)) return false;
    // New rows, one per filed URL: none of them stored under the same text.
    std::unordered_set<std::wstring> keys;
    std::wstring scratch;
    for (const std::wstring& url : filed) {
        const std::wstring& key = StoredForm(url, scratch);
        // A stored form already in `rows` would turn the upsert into an update, and two filed URLs
        // with one stored form would share a single row.
        if (rows.urls.count(key) || !keys.insert(key).second) return false;
    }
    return true;
}

bool WriteFiledUrlRows(SaveTransaction& tx, sqlite3* db, StoredRows& rows,
                       const std::map<std::wstring, int64_t>& groupRowIds, const std::vector<size_t>& firstNew,
                       bool& exact) {
    SqliteStatement upsert(db, kUrlUpsertSql);
    if (!upsert) return false;
    SequenceCatchUp sequence(tx, db);
    std::wstring scratch;
    for (size_t g = 0; g < g_app.groups.size(); ++g) {
        const UrlGroup& group = g_app.groups[g];
        auto groupRow = groupRowIds.find(group.name);
        if (groupRow == groupRowIds.end()) continue;  // as the whole rewrite: no groups row, no URL rows
        // The rows before the filed ones are unchanged: their upserts only
        // take sequence values.
        sequence.Skip(static_cast<int64_t>(firstNew[g]));
        for (size_t at = firstNew[g]; at < group.urls.size(); ++at) {
            if (!tx.Healthy()) return true;
            const std::wstring& url = group.urls[at];
            if (!sequence.Flush()) exact = false;
            BindUrlRow(upsert.get(), groupRow->second, url, static_cast<int>(at));
            if (!tx.Step(upsert.get())) {
                exact = false;
                // A refused row gets no entry in `rows`, so WriteFiledTagLinks passes over it.
                continue;
            }
            StoredUrlRow& stored = rows.urls[StoredForm(url, scratch)];
            stored.id = sqlite3_last_insert_rowid(db);
            stored.visitedBySave = rows.saveCount;
            RecordWrittenRow(LookUpUrlRow(url, groupRow->second, static_cast<int>(at)), stored);
        }
    }
    // Skips from groups after the last insert are taken too, so the sequence ends where the
    // rewrite leaves it.
    if (!sequence.Flush()) exact = false;
    return true;
}

void WriteFiledTagLinks(SaveTransaction& tx, sqlite3* db, StoredRows& rows, const std::vector<std::wstring>& filed,
                        const std::unordered_map<std::wstring, int64_t>& tagIds, bool& exact) {
    LinkWriter writer(tx, db);
    if (!writer.Ready()) {
        exact = false;
        return;
    }
    WantedLinks links(tagIds);
    std::vector<int64_t> want;
    std::wstring scratch;
    for (const std::wstring& url : filed) {
        if (!tx.Healthy()) return;
        auto tags = g_app.urlTags.find(url);
        if (tags == g_app.urlTags.end() || tags->second.empty()) continue;
        auto row = rows.urls.find(StoredForm(url, scratch));
        if (row == rows.urls.end()) continue;
        want.clear();
        links.Append(tags->second, want);
        if (want.empty()) continue;
        if (!writer.Rewrite(row->second.id, want)) exact = false;
        // Recorded even when Rewrite failed; `exact` is then false.
        rows.tagLinks[row->second.id].tagIds = want;
    }
}

}  // namespace save_detail
