#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueViews.h"
#include "model/TextOrder.h"
#include "model/TextUtil.h"
#include "model/UrlTextChanges.h"
#include "storage/Database.h"
#include "storage/FaviconStore.h"
#include "storage/LoadedRows.h"
#include "storage/SqliteHandles.h"
#include "storage/StoredRows.h"

bool g_catalogueLoading = false;

namespace {

// Column auto-sizing measures every row; it is held back while thousands of
// URL rows arrive one by one and done once afterwards. The flag is cleared on
// every way out of the URL pass.
class CatalogueLoadingScope {
   public:
    CatalogueLoadingScope() { g_catalogueLoading = true; }
    ~CatalogueLoadingScope() { g_catalogueLoading = false; }
    CatalogueLoadingScope(const CatalogueLoadingScope&) = delete;
    CatalogueLoadingScope& operator=(const CatalogueLoadingScope&) = delete;
};

// Stored group row id to the id of the group in memory that receives its URLs.
using GroupIdMap = std::map<int64_t, int>;

// A read that ends in anything but the last row is a failed read: the rows
// it did not deliver are still in the file.
class ReadFailure {
   public:
    explicit ReadFailure(sqlite3* db) : db_(db) {}
    // For a statement that could not be prepared.
    bool NotPrepared() { return Fail(sqlite3_errcode(db_)); }
    // The result of the step that ended a loop over rows.
    bool Ended(int rc) { return rc == SQLITE_DONE || Fail(rc); }
    int code() const { return code_; }

   private:
    bool Fail(int rc) {
        code_ = rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_ERROR : rc;
        return false;
    }
    sqlite3* db_;
    int code_ = SQLITE_OK;
};

// Stored names merge with groups already in memory by the case-insensitive
// name rule, so a stored "uncategorized" joins the default group.
bool LoadGroups(sqlite3* db, GroupIdMap& groupIds, LoadedRows& seen, ReadFailure& failure) {
    AppState& app = EditCatalogue();
    SqliteStatement query(db, "SELECT id, name, updated FROM groups ORDER BY sort_order;");
    if (!query) return failure.NotPrepared();
    // The first group of each folded name, kept as a map so that a large
    // number of stored groups is not matched by scanning the list per row.
    std::map<std::wstring, int> byFoldedName;
    for (const UrlGroup& group : app.groups) byFoldedName.emplace(FoldAsciiCase(group.name), group.id);
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        std::wstring name = ColumnText(query.get(), 1);
        if (name.empty()) continue;
        std::wstring updated = ColumnText(query.get(), 2);
        if (!updated.empty()) app.groupUpdatedAt[name] = updated;
        std::wstring folded = FoldAsciiCase(name);
        auto known = byFoldedName.find(folded);
        int id = known != byFoldedName.end() ? known->second : CreateGroup(name);
        if (id < 0) continue;
        byFoldedName.emplace(folded, id);
        const int64_t rowId = sqlite3_column_int64(query.get(), 0);
        groupIds[rowId] = id;
        const UrlGroup* group = FindGroupById(id);
        if (!group || group->name != name || !TextStoredExactly(query.get(), 1)) seen.NoteGroupRenamed(rowId);
    }
    return failure.Ended(rc);
}

// A counter beyond what the catalogue holds is kept at its largest value
// rather than wrapping round to a negative count; none below zero is taken.
int OpenCountAsLoaded(int64_t stored) { return stored <= 0 ? 0 : stored > INT_MAX ? INT_MAX : (int)stored; }

// Codes written by a newer or damaged database that this version does not
// know fall back to the plain notification and to no repetition.
ReminderAction ActionFromCode(int code) {
    return code >= 0 && code <= 2 ? static_cast<ReminderAction>(code) : ReminderAction::Notify;
}

// One stored URL row, as read.
struct LoadedUrl {
    int64_t rowId = 0;
    int groupId = 0;
    UrlText url;
    std::wstring reminderDate;
    CompactText title, created, updated, lastOpened;
    int openCount = 0;
    bool pinned = false;
    ReminderAction action = ReminderAction::Notify;
    int repeat = 0;
};

bool ReadUrlRow(sqlite3_stmt* row, const GroupIdMap& groupIds, LoadedUrl& loaded) {
    loaded.url = ColumnText(row, 1);
    if (loaded.url.empty()) return false;
    auto group = groupIds.find(sqlite3_column_int64(row, 0));
    if (group == groupIds.end()) return false;
    loaded.groupId = group->second;
    loaded.title = ColumnCompactText(row, 2);
    loaded.created = ColumnCompactText(row, 3);
    loaded.updated = ColumnCompactText(row, 4);
    int64_t openCount = sqlite3_column_int64(row, 5);
    loaded.openCount = OpenCountAsLoaded(openCount);
    loaded.lastOpened = ColumnCompactText(row, 6);
    loaded.pinned = sqlite3_column_int64(row, 7) != 0;
    loaded.reminderDate = ColumnText(row, 8);
    loaded.action = ActionFromCode(sqlite3_column_int(row, 9));
    loaded.repeat = sqlite3_column_int(row, 10);
    return true;
}

// The same values taken from the stored row and its texts, which already
// hold them converted.
bool LoadedFromStored(const StoredUrlRow& s, StoredUrlTexts& texts, const UrlText& url,
                      const GroupIdMap& groupIds, LoadedUrl& loaded) {
    loaded.url = url;
    if (loaded.url.empty()) return false;
    auto group = groupIds.find(s.groupRowId);
    if (group == groupIds.end()) return false;
    auto text = [](auto& t) { return t ? std::move(*t) : std::remove_reference_t<decltype(*t)>(); };
    loaded.groupId = group->second;
    loaded.title = text(texts.title);
    loaded.created = text(texts.created);
    loaded.updated = text(texts.updated);
    loaded.openCount = OpenCountAsLoaded(texts.openCount);
    loaded.lastOpened = text(texts.lastOpened);
    loaded.pinned = texts.pinned != 0;
    loaded.reminderDate = text(texts.reminderDate);
    loaded.action = ActionFromCode(static_cast<int>(texts.reminderAction));
    loaded.repeat = static_cast<int>(texts.reminderRepeat);
    return true;
}

// Whether the save would write the row back with the values it has: no
// value the catalogue normalises (empty text for NULL, a title equal to the
// URL, counts and codes out of range), none of a foreign type.
bool StoredAsLoaded(const StoredUrlRow& s, const StoredUrlTexts& texts, const std::wstring& url) {
    auto emptyText = [](const auto& t) { return t && t->empty(); };
    if (s.foreignTypes || emptyText(texts.title) || emptyText(texts.created) || emptyText(texts.updated) ||
        emptyText(texts.lastOpened) || emptyText(texts.reminderDate))
        return false;
    if ((texts.title && *texts.title == url) || texts.openCount != OpenCountAsLoaded(texts.openCount) ||
        (texts.pinned != 0 && texts.pinned != 1))
        return false;
    if (!texts.reminderDate) return texts.reminderAction == 0 && texts.reminderRepeat == 0;
    return texts.reminderAction >= 0 && texts.reminderAction <= 2 && texts.reminderRepeat >= 0 &&
           texts.reminderRepeat <= 3;
}

// Sets map[url] as assigning row by row would (a later row wins), walking
// the map front to back in URL order instead of searching it for each of
// 100,000 rows: each call continues where the previous one stopped.
template <typename Map>
class SortedAssigner {
   public:
    explicit SortedAssigner(Map& map) : map_(map), cursor_(map.begin()) {}
    void Assign(const UrlText& url, typename Map::mapped_type value) { Slot(url) = std::move(value); }
    // The value of `url`, made empty when the map had none.
    typename Map::mapped_type& Slot(const UrlText& url) { return Slot(UrlText(url)); }
    typename Map::mapped_type& Slot(UrlText&& url) {
        while (cursor_ != map_.end() && cursor_->first < url) ++cursor_;
        if (cursor_ == map_.end() || cursor_->first != url)
            cursor_ = map_.emplace_hint(cursor_, std::move(url), typename Map::mapped_type{});
        return cursor_->second;
    }

   private:
    Map& map_;
    typename Map::iterator cursor_;
};

class SortedInserter {
   public:
    explicit SortedInserter(UrlSet& set) : set_(set), cursor_(set.begin()) {}
    void Insert(const UrlText& url) {
        while (cursor_ != set_.end() && *cursor_ < url) ++cursor_;
        if (cursor_ == set_.end() || *cursor_ != url) cursor_ = set_.insert(cursor_, url);
    }

   private:
    UrlSet& set_;
    UrlSet::iterator cursor_;
};

// Row indices in URL order, equal URLs in row order.
std::vector<size_t> UrlOrder(const std::vector<LoadedUrl>& rows) {
    std::vector<std::wstring_view> urls;
    urls.reserve(rows.size());
    for (const LoadedUrl& row : rows) urls.push_back(row.url.view());
    return TextOrder(urls);
}

// The URL text each URL row was read with, by row id, with the row's place
// in URL order: the links of tags to URL rows then need no URL row read
// again, and their lists go into the map front to back.
class UrlRowsById {
   public:
    struct Row {
        int64_t rowId;
        size_t rank;  // place in URL order
        UrlText url;
    };
    // `byUrl` lists the rows' indices in URL order; the texts move out of the rows.
    void Take(std::vector<LoadedUrl>& rows, const std::vector<size_t>& byUrl) {
        rows_.reserve(rows_.size() + rows.size());
        for (size_t rank = 0; rank < byUrl.size(); ++rank) {
            LoadedUrl& row = rows[byUrl[rank]];
            rows_.push_back({row.rowId, rank, std::move(row.url)});
        }
        std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.rowId < b.rowId; });
    }
    // The row of `rowId`, nullptr when none was read. Row ids are asked in
    // ascending order: `next` starts at 0 and each search goes on from where
    // the previous one stopped.
    const Row* FindFrom(size_t& next, int64_t rowId) const {
        while (next < rows_.size() && rows_[next].rowId < rowId) ++next;
        return next < rows_.size() && rows_[next].rowId == rowId ? &rows_[next] : nullptr;
    }

   private:
    std::vector<Row> rows_;
};

// One pass over the rows in URL order fills every attribute map.
void AssignAttributes(std::vector<LoadedUrl>& rows, const std::vector<size_t>& byUrl) {
    AppState& app = EditCatalogue();
    SortedAssigner reminderDates(app.reminderDates);
    SortedAssigner titles(app.titles), created(app.createdAt), updated(app.updatedAt), lastOpened(app.lastOpenedAt);
    SortedAssigner openCounts(app.openCounts);
    SortedAssigner actions(app.reminderActions);
    SortedAssigner repeats(app.reminderRepeats);
    SortedInserter pinned(app.pinnedUrls);
    for (size_t i : byUrl) {
        LoadedUrl& r = rows[i];
        if (!r.title.empty()) titles.Assign(r.url, std::move(r.title));
        if (!r.created.empty()) created.Assign(r.url, std::move(r.created));
        if (!r.updated.empty()) updated.Assign(r.url, std::move(r.updated));
        if (r.openCount > 0) openCounts.Assign(r.url, r.openCount);
        if (!r.lastOpened.empty()) lastOpened.Assign(r.url, std::move(r.lastOpened));
        if (r.pinned) pinned.Insert(r.url);
        // A reminder exists only with its date; the action is taken even when
        // it is 0, the repetition only when it is one this version knows.
        if (!r.reminderDate.empty()) {
            actions.Assign(r.url, r.action);
            if (r.repeat > 0 && r.repeat <= 3) repeats.Assign(r.url, static_cast<ReminderRepeat>(r.repeat));
            reminderDates.Assign(r.url, std::move(r.reminderDate));
        }
    }
}

// Puts items[order[k]] at position k, moving each item once.
template <class T>
void ApplyOrder(std::vector<T>& items, std::vector<size_t> order) {
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        T held = std::move(items[start]);
        size_t k = start;
        while (order[k] != start) {
            const size_t from = order[k];
            items[k] = std::move(items[from]);
            order[k] = k;
            k = from;
        }
        items[k] = std::move(held);
        order[k] = k;
    }
}

// Where a read URL row goes: its group's place, then its own in the group.
struct RowPlace {
    int64_t groupOrder, urlOrder;
    size_t index;  // in read order
};

// The read rows in the order the groups and their members are shown, rows
// of equal places in read order. The query leaves the order to this: SQLite
// would sort the whole rows (a quarter of a gigabyte at 1,000,000 URLs), and
// past its small load cache it sorts through temporary files. Places this
// program writes are integers; a file holding any other kind takes its order
// from SQLite, which orders mixed kinds its own way.
bool ShownOrder(sqlite3* db, const std::vector<LoadedUrl>& rows, std::vector<RowPlace>& places,
                bool integerPlaces, std::vector<size_t>& order, ReadFailure& failure) {
    order.clear();
    order.reserve(rows.size());
    if (integerPlaces) {
        std::sort(places.begin(), places.end(), [](const RowPlace& a, const RowPlace& b) {
            if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
            if (a.urlOrder != b.urlOrder) return a.urlOrder < b.urlOrder;
            return a.index < b.index;
        });
        for (const RowPlace& place : places) order.push_back(place.index);
        return true;
    }
    std::unordered_map<int64_t, size_t> indexOfRow;
    indexOfRow.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) indexOfRow.emplace(rows[i].rowId, i);
    SqliteStatement query(db,
                          "SELECT u.id FROM urls u JOIN groups g ON u.group_id = g.id "
                          "ORDER BY g.sort_order, u.sort_order;");
    if (!query) return failure.NotPrepared();
    std::vector<bool> placed(rows.size());
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        auto found = indexOfRow.find(sqlite3_column_int64(query.get(), 0));
        if (found == indexOfRow.end() || placed[found->second]) continue;
        placed[found->second] = true;
        order.push_back(found->second);
    }
    // Both reads share one transaction and see the same rows; should one
    // still be missing, it keeps its read place at the end rather than be lost.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!placed[i]) order.push_back(i);
    return failure.Ended(rc);
}

// The URL pass reads every column of the rows, so that the stored rows the
// first save needs are known from here instead of being read again.
bool LoadUrls(sqlite3* db, const GroupIdMap& groupIds, LoadedRows& seen, UrlRowsById& urlRows,
              ReadFailure& failure) {
    {
        CatalogueLoadingScope loading;
        const size_t urlRowCount = CountRows(db, "SELECT count(*) FROM urls;");
        seen.ExpectUrlRows(urlRowCount);
        UrlText::ReserveHeld(urlRowCount);
        SqliteStatement query(
            db,
            "SELECT u.group_id, u.url, u.title, u.created, u.updated, u.open_count, u.last_opened, "
            "u.pinned, u.reminder_date, u.reminder_action, u.reminder_repeat, u.id, u.sort_order, "
            "g.sort_order "
            "FROM urls u JOIN groups g ON u.group_id = g.id;");
        if (!query) return failure.NotPrepared();
        const StoredUrlColumns at{11, 0, 1, 2, 3, 4, 12, 5, 6, 7, 8, 9, 10};
        std::vector<LoadedUrl> rows;
        // Per read row: whether it was taken in as stored.
        std::vector<const StoredUrlRow*> stored;
        std::vector<RowPlace> places;
        bool integerPlaces = true;
        LoadedUrl row;
        StoredUrlTexts texts;
        int rc;
        while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
            const StoredUrlRow* kept = seen.Take(query.get(), at, texts);
            // Checked before the texts move into the row.
            const bool asStored = kept && StoredAsLoaded(*kept, texts, seen.LastUrl());
            bool read = kept ? LoadedFromStored(*kept, texts, seen.LastUrl(), groupIds, row)
                             : ReadUrlRow(query.get(), groupIds, row);
            if (!read) {
                seen.NoteRowNotAsStored();
                continue;
            }
            if (kept && !asStored) seen.NoteRowNotAsStored();
            row.rowId = sqlite3_column_int64(query.get(), 11);
            integerPlaces = integerPlaces && sqlite3_column_type(query.get(), 12) == SQLITE_INTEGER &&
                            sqlite3_column_type(query.get(), 13) == SQLITE_INTEGER;
            places.push_back(
                {sqlite3_column_int64(query.get(), 13), sqlite3_column_int64(query.get(), 12), rows.size()});
            rows.push_back(std::move(row));
            stored.push_back(kept);
        }
        if (!failure.Ended(rc)) return false;
        std::vector<size_t> shown;
        if (!ShownOrder(db, rows, places, integerPlaces, shown, failure)) return false;
        places = {};
        ApplyOrder(rows, shown);
        ApplyOrder(stored, std::move(shown));
        // Attributes first, then the URLs are filed in row order; a URL that
        // is already filed is refused and its attributes stay.
        std::vector<size_t> byUrl = UrlOrder(rows);
        AssignAttributes(rows, byUrl);
        std::vector<UrlFiling> filings;
        filings.reserve(rows.size());
        for (const LoadedUrl& r : rows) filings.push_back({r.groupId, &r.url.str(), &r.url});
        std::vector<bool> accepted = AddUrlsToGroups(filings, &byUrl);
        for (size_t i = 0; i < rows.size(); ++i)
            seen.NoteFiled(rows[i].groupId, stored[i], accepted[i]);
        urlRows.Take(rows, byUrl);
    }
    return true;
}

bool LoadTags(sqlite3* db, ReadFailure& failure) {
    AppState& app = EditCatalogue();
    app.tagNames.clear();
    SqliteStatement query(db, "SELECT name, updated FROM tags ORDER BY name;");
    if (!query) return failure.NotPrepared();
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        std::wstring name = ColumnText(query.get(), 0);
        if (name.empty()) continue;
        app.tagNames.push_back(name);
        std::wstring updated = ColumnText(query.get(), 1);
        if (!updated.empty()) app.tagUpdatedAt[name] = updated;
    }
    return failure.Ended(rc);
}

// The stored texts of URL rows the URL pass did not take in (their group
// row missing), read one by one: a file this program wrote has none.
class UrlRowTexts {
   public:
    explicit UrlRowTexts(sqlite3* db) : db_(db) {}
    // The row's URL text, empty when there is no such row; false when the
    // read failed, and `failure` tells why.
    bool Read(int64_t rowId, std::wstring& url, ReadFailure& failure) {
        if (!query_) query_.emplace(db_, "SELECT url FROM urls WHERE id = ?;");
        if (!*query_) return failure.NotPrepared();
        sqlite3_reset(query_->get());
        sqlite3_bind_int64(query_->get(), 1, rowId);
        const int rc = sqlite3_step(query_->get());
        url = rc == SQLITE_ROW ? ColumnText(query_->get(), 0) : std::wstring();
        return rc == SQLITE_ROW || failure.Ended(rc);
    }

   private:
    sqlite3* db_;
    std::optional<SqliteStatement> query_;
};

// Appends to what urlTags already holds; the list is not emptied first.
// The links come in URL row order, each row's tags in the order they were
// stored, and take the row's URL text from the URL pass. Joined with the
// URL rows instead, each link read its row from anywhere in the file: with
// a table larger than the page cache nearly every link waited for the disk
// (45 s for a million URLs), and the lists went into the map in no order.
bool LoadTagAttachments(sqlite3* db, const UrlRowsById& urlRows, ReadFailure& failure) {
    AppState& app = EditCatalogue();
    SqliteStatement query(db,
                          "SELECT ut.url_id, t.name FROM url_tags ut JOIN tags t ON ut.tag_id = t.id "
                          "ORDER BY ut.url_id, ut.rowid;");
    if (!query) return failure.NotPrepared();
    // The URL and its place are copied out of the URL rows as the links come,
    // in row id order like the rows; sorted by place afterwards, the lists
    // carry what the map needs and no list reaches back into the rows.
    struct TagList {
        size_t rank;  // place in URL order; kUnlisted for tags filed by their stored text
        UrlText url;
        std::vector<std::wstring> tags;
    };
    constexpr size_t kUnlisted = SIZE_MAX;
    std::vector<TagList> lists;
    size_t nextRow = 0;
    UrlRowTexts unlisted(db);
    // Tags of a row the URL pass did not take in go in by their stored text.
    std::vector<std::wstring>* unsorted = nullptr;
    int64_t previousRowId = 0;
    bool any = false;
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        const int64_t rowId = sqlite3_column_int64(query.get(), 0);
        std::wstring tag = ColumnText(query.get(), 1);
        if (tag.empty()) continue;
        if (!any || rowId != previousRowId) {
            any = true;
            previousRowId = rowId;
            unsorted = nullptr;
            if (const UrlRowsById::Row* row = urlRows.FindFrom(nextRow, rowId)) {
                lists.push_back({row->rank, row->url, {}});
            } else {
                std::wstring url;
                if (!unlisted.Read(rowId, url, failure)) return false;
                if (!url.empty()) unsorted = &app.urlTags[std::move(url)];
                lists.push_back({kUnlisted, UrlText(), {}});
            }
        }
        if (unsorted)
            unsorted->push_back(std::move(tag));
        else if (lists.back().rank != kUnlisted)
            lists.back().tags.push_back(std::move(tag));
    }
    if (!failure.Ended(rc)) return false;
    std::sort(lists.begin(), lists.end(), [](const TagList& a, const TagList& b) { return a.rank < b.rank; });
    SortedAssigner byUrl(app.urlTags);
    for (TagList& list : lists) {
        if (list.rank == kUnlisted || list.tags.empty()) continue;
        auto& tags = byUrl.Slot(std::move(list.url));
        if (tags.empty())
            tags = std::move(list.tags);
        else
            tags.insert(tags.end(), std::make_move_iterator(list.tags.begin()),
                        std::make_move_iterator(list.tags.end()));
    }
    return true;
}

// Rows come in row id order, which is the order the rules were saved in.
bool LoadRules(sqlite3* db, const char* sql, std::vector<AutoRule>& rules, ReadFailure& failure) {
    rules.clear();
    SqliteStatement query(db, sql);
    if (!query) return failure.NotPrepared();
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        AutoRule rule{ColumnText(query.get(), 0), ColumnText(query.get(), 1)};
        if (!rule.pattern.empty() && !rule.target.empty()) rules.push_back(rule);
    }
    return failure.Ended(rc);
}

bool OnFixedDrive(const std::wstring& path) {
    wchar_t volume[MAX_PATH];
    return GetVolumePathNameW(path.c_str(), volume, MAX_PATH) && GetDriveTypeW(volume) == DRIVE_FIXED;
}

// Every step, in order; false at the first that could not read all its rows.
bool ReadEverything(sqlite3* db, LoadedRows& seen, ReadFailure& failure) {
    AppState& app = EditCatalogue();
    GroupIdMap groupIds;
    UrlRowsById urlRows;
    // Icons come before the URLs, so that a host with a stored icon is not
    // asked for it again as its URLs arrive.
    return LoadGroups(db, groupIds, seen, failure) && (LoadFaviconCache(db), true) &&
           LoadUrls(db, groupIds, seen, urlRows, failure) && LoadTags(db, failure) &&
           LoadTagAttachments(db, urlRows, failure) && seen.ReadTagLinks(db) &&
           LoadRules(db, "SELECT pattern, tag_name FROM auto_tag_rules;", app.autoTagRules, failure) &&
           LoadRules(db, "SELECT pattern, group_name FROM auto_group_rules;", app.autoGroupRules, failure);
}

}  // namespace

// Opens the file and reads all of it into g_app; on any failure g_app goes
// back to what it was.
LoadResult ReadStoredCatalogue() {
    int errorCode = SQLITE_OK;
    const std::wstring path = DatabasePath();
    SqliteConnection db(OpenDatabase(&errorCode));
    if (db) {
        // The load reads each page once, front to back: a large page cache
        // only fills the heap with pages nobody reads again, and the heap
        // keeps that memory after the connection closes (18 MB more resident
        // at 100,000 URLs).
        sqlite3_exec(db.get(), "PRAGMA cache_size = -2048;", nullptr, nullptr, nullptr);
        // Mapped, the file's pages are read without a call per page: under
        // Wine each read of a page cost some 60 microseconds, 4 of the 6 s
        // spent reading 1,000,000 URL rows. Only on a local fixed drive: a
        // read that fails in a mapping (a network share that goes away, a
        // removed disk) cannot come back as an error, it ends the process.
        if (OnFixedDrive(path))
            sqlite3_exec(db.get(), "PRAGMA mmap_size = 2147418112;", nullptr, nullptr, nullptr);
        AppState before = g_app;
        ReadFailure failure(db.get());
        // One read transaction: the rows and the change counter describe the
        // same state of the file.
        LoadedRows seen(db.get(), path);
        if (!ReadEverything(db.get(), seen, failure)) {
            errorCode = failure.code();
            EditCatalogue() = std::move(before);
        } else {
            seen.Keep();
        }
    }
    // Whether read or put back, the catalogue was replaced wholesale. The
    // widths are measured once that is noted: measured before, the note made
    // them stale, and the first layout measured every row again.
    ForgetCatalogueCounts();
    NoteAllUrlTextsChanged();
    NotifyColumnsChanged();
    return LoadResult{errorCode == SQLITE_OK ? LoadStatus::Complete : LoadStatus::Unread, errorCode};
}

// A load that cannot read everything takes nothing in: the catalogue goes
// back to what it was, and the file is marked unread so that no save
// deletes the rows the load missed.
LoadResult LoadCatalogue() {
    const std::wstring path = DatabasePath();
    LoadResult result = ReadStoredCatalogue();
    NoteLoadOutcome(path, result.errorCode);
    return result;
}
