#include "storage/SaveChanges.h"

#include "storage/SaveFiled.h"
#include "storage/SaveRowSteps.h"

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "model/AppState.h"
#include "model/TextUtil.h"
#include "model/UrlOrderWalk.h"

// A save after a capture must not rewrite 100,000 rows to add one. The whole
// rewrite's outcome is reproduced row by row instead: groups, tags and rules
// (a handful of rows) are written as always; a URL row is written only when
// its values differ from the stored ones; tag links are added and removed by
// difference. Two effects of the whole rewrite that are not plain values are
// reproduced as well: the upsert of an unchanged URL still consumes one value
// of the table's AUTOINCREMENT sequence, and deleting a group row cascades to
// its URL rows, which are then inserted again with new ids.

namespace save_detail {

namespace {


// The attribute values of URLs taken in ascending order (the order of
// allUrls), each map walked once.
class AttributeWalk {
   public:
    AttributeWalk()
        : reminderDates_(g_app.reminderDates), titles_(g_app.titles), created_(g_app.createdAt),
          updated_(g_app.updatedAt), lastOpened_(g_app.lastOpenedAt), openCounts_(g_app.openCounts),
          actions_(g_app.reminderActions), repeats_(g_app.reminderRepeats), pinned_(g_app.pinnedUrls) {}
    void Fill(const std::wstring& url, WantedUrlRow& w) {
        // An attribute the URL lacks reads as the empty value.
        auto textOf = [](const auto* found) {
            static const std::remove_cvref_t<decltype(*found)> none;
            return found ? found : &none;
        };
        w.url = &url;
        w.title = textOf(titles_.Find(url));
        w.created = textOf(created_.Find(url));
        w.updated = textOf(updated_.Find(url));
        w.lastOpened = textOf(lastOpened_.Find(url));
        w.reminderDate = textOf(reminderDates_.Find(url));
        const int* count = openCounts_.Find(url);
        w.openCount = count ? *count : 0;
        const ReminderAction* action = actions_.Find(url);
        w.reminderAction = action ? int(*action) : 0;
        const ReminderRepeat* repeat = repeats_.Find(url);
        w.reminderRepeat = repeat ? int(*repeat) : 0;
        w.pinned = pinned_.Contains(url) ? 1 : 0;
    }

   private:
    OrderedCursor<UrlMap<std::wstring>> reminderDates_;
    OrderedCursor<UrlMap<CompactText>> titles_, created_, updated_, lastOpened_;
    OrderedCursor<UrlMap<int>> openCounts_;
    OrderedCursor<UrlMap<ReminderAction>> actions_;
    OrderedCursor<UrlMap<ReminderRepeat>> repeats_;
    SetCursor pinned_;
};

// Whether the upsert would leave the stored values (all but the row's group
// and position) as they are.
bool ValuesUnchanged(const WantedUrlRow& w, const StoredUrlRow& s) {
    if (s.foreignTypes) return false;
    // The stored creation stamp is kept once set; only a missing one is filled.
    bool createdKept = s.hasCreated || w.created->empty();
    return createdKept && s.title == TitleDigestAsWritten(w) && s.values == ValuesDigestAsWritten(w);
}

// First pass, in URL order: which stored rows hold other values than the
// catalogue. Rows not found here (new URLs) are written in any case.
void CompareStoredValues(StoredRows& rows) {
    AttributeWalk walk;
    WantedUrlRow w;
    std::wstring scratch;
    for (const std::wstring& url : g_app.allUrls) {
        auto stored = rows.urls.find(StoredForm(url, scratch));
        if (stored == rows.urls.end()) continue;
        walk.Fill(url, w);
        bool equal = ValuesUnchanged(w, stored->second);
        // Two catalogue URLs stored as one row: equal only if both are.
        if (stored->second.valuesCheckedBySave == rows.saveCount) equal &= stored->second.valuesEqual;
        stored->second.valuesCheckedBySave = rows.saveCount;
        stored->second.valuesEqual = equal;
    }
}

void ForgetTagLinksOf(StoredRows& rows, const std::unordered_set<int64_t>& urlIds) {
    for (int64_t id : urlIds) rows.tagLinks.erase(id);
}

// Deleting a groups row deletes its urls rows (and their tag links) with it.
void ForgetRowsOfDeletedGroups(StoredRows& rows, const std::map<std::wstring, int64_t>& before,
                               const std::map<std::wstring, int64_t>& after) {
    std::unordered_set<int64_t> kept;
    for (const auto& [name, id] : after) kept.insert(id);
    std::unordered_set<int64_t> deleted;
    for (const auto& [name, id] : before)
        if (!kept.count(id)) deleted.insert(id);
    if (deleted.empty()) return;
    std::unordered_set<int64_t> urlIds;
    for (auto it = rows.urls.begin(); it != rows.urls.end();) {
        if (deleted.count(it->second.groupRowId)) {
            urlIds.insert(it->second.id);
            it = rows.urls.erase(it);
        } else {
            ++it;
        }
    }
    ForgetTagLinksOf(rows, urlIds);
}

// Second pass, in the rewrite's order (groups, then positions): writes the
// rows that are new, moved or changed, and keeps the sequence in step.
bool WriteChangedUrls(SaveTransaction& tx, sqlite3* db, StoredRows& rows,
                      const std::map<std::wstring, int64_t>& groupRowIds, bool& exact) {
    SqliteStatement upsert(db, kUrlUpsertSql);
    if (!upsert) return false;
    SequenceCatchUp sequence(tx, db);
    std::wstring scratch;
    for (const UrlGroup& group : g_app.groups) {
        auto groupRow = groupRowIds.find(group.name);
        if (groupRow == groupRowIds.end()) continue;  // as the whole rewrite: no groups row, no URL rows
        int position = 0;
        for (const std::wstring& url : group.urls) {
            if (!tx.Healthy()) return true;
            int at = position++;
            const std::wstring& key = StoredForm(url, scratch);
            auto stored = rows.urls.find(key);
            if (stored != rows.urls.end()) {
                StoredUrlRow& s = stored->second;
                s.visitedBySave = rows.saveCount;
                if (s.valuesCheckedBySave == rows.saveCount && s.valuesEqual && s.groupRowId == groupRow->second &&
                    s.sortOrder == at) {
                    sequence.Skip();
                    continue;
                }
            }
            if (!sequence.Flush()) exact = false;
            BindUrlRow(upsert.get(), groupRow->second, url, at);
            if (!tx.Step(upsert.get())) {
                exact = false;
                continue;
            }
            if (stored == rows.urls.end()) {
                stored = rows.urls.emplace(key, StoredUrlRow{}).first;
                stored->second.id = sqlite3_last_insert_rowid(db);
                stored->second.visitedBySave = rows.saveCount;
            }
            RecordWrittenRow(LookUpUrlRow(url, groupRow->second, at), stored->second);
        }
    }
    if (!sequence.Flush()) exact = false;
    return true;
}

// A stored URL text with U+FFFD may stand for a catalogue URL with an
// unpaired surrogate; those few are looked for the slow way.
bool CatalogueHoldsStoredUrl(const std::wstring& stored) {
    if (g_app.allUrls.count(stored)) return true;
    if (stored.find(L'\xFFFD') == std::wstring::npos) return false;
    std::wstring scratch;
    for (const std::wstring& url : g_app.allUrls)
        if (StoredForm(url, scratch) == stored) return true;
    return false;
}

void DeleteUrlsNotKept(SaveTransaction& tx, sqlite3* db, StoredRows& rows, bool& exact) {
    std::vector<std::wstring> gone;
    for (const auto& [url, row] : rows.urls)
        if (row.visitedBySave != rows.saveCount && !CatalogueHoldsStoredUrl(url)) gone.push_back(url);
    if (gone.empty()) return;
    SqliteStatement remove(db, "DELETE FROM urls WHERE url = ?;");
    if (!remove) {
        exact = false;
        return;
    }
    std::unordered_set<int64_t> urlIds;
    for (const std::wstring& url : gone) {
        if (!tx.Healthy()) return;
        BindText(remove.get(), 1, url);
        if (!tx.Step(remove.get())) {
            exact = false;
            continue;
        }
        auto it = rows.urls.find(url);
        urlIds.insert(it->second.id);
        rows.urls.erase(it);
    }
    ForgetTagLinksOf(rows, urlIds);
}

void ForgetLinksOfDeletedTags(StoredRows& rows, const std::unordered_map<std::wstring, int64_t>& before,
                              const std::unordered_map<std::wstring, int64_t>& after) {
    std::unordered_set<int64_t> kept;
    for (const auto& [name, id] : after) kept.insert(id);
    bool anyDeleted = false;
    for (const auto& [name, id] : before) anyDeleted |= !kept.count(id);
    if (!anyDeleted) return;
    for (auto& [urlId, links] : rows.tagLinks)
        std::erase_if(links.tagIds, [&](int64_t tagId) { return !kept.count(tagId); });
}

// Every URL row's wanted links at once; needed only when two catalogue URLs
// share a row (they differ in unpaired surrogates, which the file cannot
// hold), so that their tags are joined as the whole rewrite joins them.
std::unordered_map<int64_t, std::vector<int64_t>> AllWantedLinks(const StoredRows& rows, WantedLinks& links) {
    std::unordered_map<int64_t, std::vector<int64_t>> wanted;
    std::wstring scratch;
    for (const auto& [url, tags] : g_app.urlTags) {
        if (tags.empty()) continue;
        auto row = rows.urls.find(StoredForm(url, scratch));
        if (row != rows.urls.end()) links.Append(tags, wanted[row->second.id]);
    }
    return wanted;
}

// Loading attaches a URL's tags in row order, so a URL whose links differ in
// any way, order included, has all its links written again in list order;
// the links of every other URL stay as they are.
void WriteChangedTagLinks(SaveTransaction& tx, sqlite3* db, StoredRows& rows,
                          const std::unordered_map<std::wstring, int64_t>& tagIds, bool& exact) {
    LinkWriter writer(tx, db);
    if (!writer.Ready()) {
        exact = false;
        return;
    }
    auto update = [&](int64_t urlId, StoredRows::Links& stored, const std::vector<int64_t>& want) {
        if (want == stored.tagIds) return;
        if (!writer.Rewrite(urlId, want)) exact = false;
        stored.tagIds = want;
    };
    WantedLinks links(tagIds);
    std::vector<int64_t> want;
    std::wstring scratch;
    bool shared = false;
    for (const auto& [url, tags] : g_app.urlTags) {
        if (!tx.Healthy()) return;
        if (tags.empty()) continue;
        auto row = rows.urls.find(StoredForm(url, scratch));
        if (row == rows.urls.end()) continue;
        StoredRows::Links& stored = rows.tagLinks[row->second.id];
        if (stored.visitedBySave == rows.saveCount) {
            shared = true;
            break;
        }
        stored.visitedBySave = rows.saveCount;
        want.clear();
        links.Append(tags, want);
        update(row->second.id, stored, want);
    }
    if (shared) {
        auto wanted = AllWantedLinks(rows, links);
        for (auto& [urlId, stored] : rows.tagLinks) {
            auto it = wanted.find(urlId);
            update(urlId, stored, it == wanted.end() ? std::vector<int64_t>{} : it->second);
            stored.visitedBySave = rows.saveCount;
        }
        for (const auto& [urlId, tagIdsInOrder] : wanted) {
            StoredRows::Links& stored = rows.tagLinks[urlId];
            stored.visitedBySave = rows.saveCount;
            update(urlId, stored, tagIdsInOrder);
        }
    }
    // Links of URLs that no longer have tags.
    for (auto& [urlId, stored] : rows.tagLinks) {
        if (!tx.Healthy()) return;
        if (stored.visitedBySave != rows.saveCount) update(urlId, stored, {});
    }
    std::erase_if(rows.tagLinks, [](const auto& entry) { return entry.second.tagIds.empty(); });
}

}  // namespace

ChangeWrite WriteCatalogueChanges(SaveTransaction& tx, sqlite3* db, StoredRows& rows,
                                  const std::vector<std::wstring>* filed) {
    std::unordered_map<std::wstring, int64_t> tagsBefore;
    if (!ReadTagRowIds(db, tagsBefore)) return ChangeWrite::UseWholeWrite;
    ++rows.saveCount;
    bool exact = true;

    std::map<std::wstring, int64_t> groupsBefore = GroupRowIds(tx, db);
    if (!WriteGroups(tx, db)) return ChangeWrite::Abandon;
    if (tx.Healthy()) DeleteGroupsNotKept(tx, db);
    if (!tx.Healthy()) return ChangeWrite::Abandon;
    std::map<std::wstring, int64_t> groupRowIds = GroupRowIds(tx, db);

    // After a capture only its rows are new; everything else is compared
    // row by row.
    // A save with nothing filed, of a catalogue unchanged since the rows last
    // matched it (closing after a capture, say), writes no URL row either.
    static const std::vector<std::wstring> kNothingFiled;
    const std::vector<std::wstring>& filing = filed ? *filed : kNothingFiled;
    std::vector<size_t> firstNew;
    const bool onlyFiled = OnlyFiledRowsDiffer(rows, filing, groupsBefore, groupRowIds, firstNew);
    if (onlyFiled) {
        if (!WriteFiledUrlRows(tx, db, rows, groupRowIds, firstNew, exact)) return ChangeWrite::Abandon;
    } else {
        ForgetRowsOfDeletedGroups(rows, groupsBefore, groupRowIds);
        CompareStoredValues(rows);
        if (!WriteChangedUrls(tx, db, rows, groupRowIds, exact)) return ChangeWrite::Abandon;
        if (tx.Healthy()) DeleteUrlsNotKept(tx, db, rows, exact);
    }

    if (tx.Healthy()) WriteTags(tx, db);
    if (tx.Healthy()) DeleteTagsNotKept(tx, db);
    std::unordered_map<std::wstring, int64_t> tagIds;
    if (tx.Healthy()) {
        if (ReadTagRowIds(db, tagIds)) {
            // A tag row that came or went can change the links of any URL.
            if (onlyFiled && tagIds == tagsBefore) {
                WriteFiledTagLinks(tx, db, rows, filing, tagIds, exact);
            } else {
                ForgetLinksOfDeletedTags(rows, tagsBefore, tagIds);
                WriteChangedTagLinks(tx, db, rows, tagIds, exact);
            }
        } else {
            exact = false;
        }
    }
    WriteAllRules(tx, db);
    if (!tx.Healthy()) return ChangeWrite::Abandon;
    return exact ? ChangeWrite::Done : ChangeWrite::Inexact;
}

}  // namespace save_detail
