#pragma once
// What the database file holds, as last read or written by this process, so
// that a save writes only the rows that differ from the catalogue in memory.
// Trusted only while the file has not been written by anyone else since.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/CompactText.h"
#include "model/UrlText.h"
#include "storage/CatalogueShape.h"

struct sqlite3;
struct sqlite3_stmt;

// A stored text column is kept as a digest of its text, 0 for NULL: a save
// only asks whether the catalogue's value is the stored one, and a digest
// answers that in 8 bytes where the text took a copy of every title and
// stamp. Two different texts share a digest with a chance of 1 in 2^64.
using TextDigest = uint64_t;
TextDigest DigestOfText(std::wstring_view storedText);
TextDigest DigestOf(const std::optional<std::wstring>& storedText);
TextDigest DigestOf(const std::optional<CompactText>& storedText);
// The digest of a catalogue text as a save writes it: empty text as NULL,
// any other in its stored form.
TextDigest DigestAsWritten(const std::wstring& text);
TextDigest DigestAsWritten(const CompactText& text);

// The values of a urls row as read, for the load to take in.
struct StoredUrlTexts {
    std::optional<std::wstring> reminderDate;  // nullopt is NULL
    std::optional<CompactText> title, created, updated, lastOpened;
    int64_t openCount = 0, pinned = 0, reminderAction = 0, reminderRepeat = 0;
};

// What a save needs to know of a urls row, kept for every row of the file:
// its id, where it stands, the digest of its title (a fetched title is
// written on its own) and one digest of the other values a save compares
// (UrlValuesDigest), since a save only asks whether they are all the
// catalogue's. Two rows of different values share a digest with a chance
// of 1 in 2^64.
struct StoredUrlRow {
    int64_t id = 0;
    int64_t groupRowId = 0;
    TextDigest title = 0;
    TextDigest values = 0;
    // The row's place in its group. Saves only ask whether it is a given
    // place, and places are never negative: a stored value outside 0 to
    // INT32_MAX is kept as -1, which is no place.
    int32_t sortOrder = 0;
    uint32_t visitedBySave = 0;  // the last save that wrote or checked the row
    // The last save that compared the row's values with the catalogue, and
    // whether they were equal then.
    uint32_t valuesCheckedBySave = 0;
    bool valuesEqual = false;
    // The creation stamp is written once and kept: a save only asks whether
    // there is one.
    bool hasCreated = false;
    // A value of a type this program never writes (a number stored as text,
    // say): the row is rewritten at the next save whatever its values.
    bool foreignTypes = false;
};
// A million of them are kept: each field here costs a megabyte per byte.
static_assert(sizeof(StoredUrlRow) == 48);

// The digest of a row's compared values beside its title and creation stamp:
// the digests of its update and last-opened stamps and reminder date (0 for
// NULL), and its open count, pin, reminder action and repeat as stored.
struct UrlValueDigests {
    TextDigest updated = 0, lastOpened = 0, reminderDate = 0;
    int64_t openCount = 0, pinned = 0, reminderAction = 0, reminderRepeat = 0;
};
TextDigest UrlValuesDigest(const UrlValueDigests& values);

struct StoredRows {
    bool valid = false;
    std::wstring path;            // the database file they describe
    uint32_t changeCounter = 0;   // the file's change counter after our last commit
    std::unordered_map<UrlText, StoredUrlRow, UrlTextHash, std::equal_to<>,
                       NodeAllocator<std::pair<const UrlText, StoredUrlRow>>>
        urls;  // by stored URL text
    // Tag row ids linked to each URL row, in row order: the order in which
    // loading attaches them.
    struct Links {
        std::vector<int64_t> tagIds;
        uint64_t visitedBySave = 0;
    };
    // Nodes from the pool: a catalogue of 1,000,000 URLs links most of them.
    std::unordered_map<int64_t, Links, std::hash<int64_t>, std::equal_to<>,
                       NodeAllocator<std::pair<const int64_t, Links>>>
        tagLinks;
    uint32_t saveCount = 0;
    // Every url row and its tag links hold exactly what the whole rewrite
    // would write for the catalogue as it was when `shape` was measured
    // (the sequence aside). Set by a save that wrote every difference and by
    // a load that took every row in as stored; a save of newly filed URLs
    // relies on it to leave all other rows unread.
    bool catalogueInStep = false;
    CatalogueShape shape;
    // The catalogue's edit count when `catalogueInStep` was last found true:
    // while the count has not moved, nothing changed since, and a save has
    // no URL row to write.
    uint64_t editCountInStep = 0;
    // The edit count after the last fetched title put in the catalogue while
    // every edit since `editCountInStep` was such a title; 0 once any other
    // edit came between. When those titles are written, the rows match the
    // catalogue at this count.
    uint64_t titleEditsEnd = 0;
};

extern StoredRows g_storedRows;

// Reads every urls and url_tags row into `rows`; false when a query fails.
bool ReadStoredRows(sqlite3* db, StoredRows& rows);

// Where a query's result holds the columns of a urls row.
struct StoredUrlColumns {
    int id, groupId, url, title, created, updated, sortOrder, openCount, lastOpened, pinned, reminderDate,
        reminderAction, reminderRepeat;
};
// One urls row as stored, its texts in `texts`; false when its URL is text
// this program would write differently, so that no catalogue URL can be
// matched with it.
bool ReadStoredUrlRow(sqlite3_stmt* stmt, const StoredUrlColumns& at, std::wstring& url, StoredUrlRow& row,
                      StoredUrlTexts& texts);
// Every url_tags row into `rows.tagLinks`, in row order.
bool ReadStoredTagLinks(sqlite3* db, StoredRows& rows);
// The number of rows of a table, 0 when it cannot be counted.
size_t CountRows(sqlite3* db, const char* sql);

// The change counter in the header of a database file (it grows with every
// committed write in rollback-journal mode); nullopt when it cannot be read.
std::optional<uint32_t> ReadFileChangeCounter(const std::wstring& path);

// The text as the database holds it after a round trip through UTF-8: the
// text itself unless it has unpaired surrogates, in which case the converted
// copy is made in `scratch`.
const std::wstring& StoredForm(const std::wstring& text, std::wstring& scratch);
bool HasUnpairedSurrogate(const std::wstring& text);

// Inside a transaction: takes the shared lock and tells whether the file is
// exactly as our last commit left it, so that `rows` still describe it.
// `counter` receives the file's change counter; a commit that writes
// something advances it by one.
bool FileAsWeLeftIt(sqlite3* db, const std::wstring& path, const StoredRows& rows,
                    std::optional<uint32_t> counterBeforeOpen, uint32_t& counter);
// The same for a thread that may not touch g_storedRows: `lastCommitCounter`
// is the counter our last commit left (nullopt when the rows are not known).
bool FileAsLeftAt(sqlite3* db, const std::wstring& path, std::optional<uint32_t> lastCommitCounter,
                  std::optional<uint32_t> counterBeforeOpen, uint32_t& counter);
bool TakeReadLock(sqlite3* db);
bool JournalKeepsChangeCounter(sqlite3* db);
