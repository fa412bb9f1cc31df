#include "storage/StoredRows.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "model/TextUtil.h"
#include "storage/SqliteHandles.h"

StoredRows g_storedRows;

namespace {

// Stored text that does not come back byte for byte from its UTF-16 form
// (invalid UTF-8 written by another program) is text this program would
// write differently: `foreign` marks it.
std::wstring ExactText(sqlite3_stmt* stmt, int column, bool& foreign) {
    std::wstring text = ColumnText(stmt, column);
    if (Utf8FromWide(text) != ColumnBytes(stmt, column)) foreign = true;
    return text;
}

std::optional<std::wstring> OptionalText(sqlite3_stmt* stmt, int column, bool& foreign) {
    int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) return std::nullopt;
    if (type != SQLITE_TEXT) foreign = true;
    return ExactText(stmt, column, foreign);
}

// A stamp or title as stored: plain ASCII (every stamp this program writes,
// most titles) is exact as it stands and is taken without a std::wstring in
// between.
std::optional<CompactText> OptionalCompactText(sqlite3_stmt* stmt, int column, bool& foreign) {
    int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) return std::nullopt;
    if (type != SQLITE_TEXT) foreign = true;
    if (const std::string_view raw = ColumnBytes(stmt, column); IsPlainAscii(raw))
        return CompactText::FromPlainAscii(raw);
    return CompactText(ExactText(stmt, column, foreign));
}

int64_t IntegerColumn(sqlite3_stmt* stmt, int column, bool& foreign) {
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) foreign = true;
    return sqlite3_column_int64(stmt, column);
}

}  // namespace

size_t CountRows(sqlite3* db, const char* sql) {
    SqliteStatement count(db, sql);
    if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
    return static_cast<size_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(count.get(), 0)));
}

// FNV-1a over the UTF-16 units, then a final mix so that texts differing
// in one late character spread over all 64 bits. Never 0, which is NULL.
namespace {

// Over the UTF-16 code units of the text, whether they come wide or as
// plain ASCII bytes.
template <typename Units>
TextDigest DigestOfUnits(const Units& units) {
    uint64_t h = 0xcbf29ce484222325ull ^ units.size();
    for (auto c : units) {
        h ^= static_cast<uint16_t>(c);
        h *= 0x100000001b3ull;
    }
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h ? h : 1;
}

// A compact text as it stands: inline, it is plain ASCII, one unit a byte.
TextDigest DigestOfCompact(const CompactText& text) {
    if (const std::wstring* wide = text.WideText()) return DigestOfUnits(std::wstring_view(*wide));
    return DigestOfUnits(std::string_view(text.AsciiChars(), text.size()));
}

}  // namespace

TextDigest DigestOfText(std::wstring_view storedText) { return DigestOfUnits(storedText); }

TextDigest UrlValuesDigest(const UrlValueDigests& v) {
    const uint64_t parts[] = {v.updated,
                              v.lastOpened,
                              v.reminderDate,
                              static_cast<uint64_t>(v.openCount),
                              static_cast<uint64_t>(v.pinned),
                              static_cast<uint64_t>(v.reminderAction),
                              static_cast<uint64_t>(v.reminderRepeat)};
    // Each part is mixed in whole before the next, so that equal parts in
    // other places give other digests.
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint64_t part : parts) {
        h = (h ^ part) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 29;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 32;
    }
    return h;
}

TextDigest DigestOf(const std::optional<std::wstring>& storedText) {
    return storedText ? DigestOfText(*storedText) : 0;
}

TextDigest DigestOf(const std::optional<CompactText>& storedText) {
    return storedText ? DigestOfCompact(*storedText) : 0;
}

TextDigest DigestAsWritten(const std::wstring& text) {
    if (text.empty()) return 0;
    std::wstring scratch;
    return DigestOfText(StoredForm(text, scratch));
}

TextDigest DigestAsWritten(const CompactText& text) {
    if (const std::wstring* wide = text.WideText()) return DigestAsWritten(*wide);
    if (text.empty()) return 0;
    // Plain ASCII is stored as it is.
    return DigestOfCompact(text);
}

bool ReadStoredUrlRow(sqlite3_stmt* s, const StoredUrlColumns& at, std::wstring& url, StoredUrlRow& row,
                      StoredUrlTexts& texts) {
    row = StoredUrlRow{};
    row.id = sqlite3_column_int64(s, at.id);
    row.groupRowId = IntegerColumn(s, at.groupId, row.foreignTypes);
    bool foreignUrl = sqlite3_column_type(s, at.url) != SQLITE_TEXT;
    url = ExactText(s, at.url, foreignUrl);
    if (foreignUrl) return false;
    texts.title = OptionalCompactText(s, at.title, row.foreignTypes);
    texts.created = OptionalCompactText(s, at.created, row.foreignTypes);
    texts.updated = OptionalCompactText(s, at.updated, row.foreignTypes);
    const int64_t sortOrder = IntegerColumn(s, at.sortOrder, row.foreignTypes);
    row.sortOrder = sortOrder >= 0 && sortOrder <= INT32_MAX ? static_cast<int32_t>(sortOrder) : -1;
    texts.openCount = IntegerColumn(s, at.openCount, row.foreignTypes);
    texts.lastOpened = OptionalCompactText(s, at.lastOpened, row.foreignTypes);
    texts.pinned = IntegerColumn(s, at.pinned, row.foreignTypes);
    texts.reminderDate = OptionalText(s, at.reminderDate, row.foreignTypes);
    texts.reminderAction = IntegerColumn(s, at.reminderAction, row.foreignTypes);
    texts.reminderRepeat = IntegerColumn(s, at.reminderRepeat, row.foreignTypes);
    row.hasCreated = texts.created.has_value();
    row.title = DigestOf(texts.title);
    row.values = UrlValuesDigest({DigestOf(texts.updated), DigestOf(texts.lastOpened), DigestOf(texts.reminderDate),
                                  texts.openCount, texts.pinned, texts.reminderAction, texts.reminderRepeat});
    return true;
}

bool ReadStoredTagLinks(sqlite3* db, StoredRows& rows) {
    rows.tagLinks.clear();
    rows.tagLinks.reserve(CountRows(db, "SELECT count(DISTINCT url_id) FROM url_tags;"));
    SqliteStatement links(db, "SELECT url_id, tag_id FROM url_tags ORDER BY rowid;");
    if (!links) return false;
    int rc;
    while ((rc = sqlite3_step(links.get())) == SQLITE_ROW)
        rows.tagLinks[sqlite3_column_int64(links.get(), 0)].tagIds.push_back(sqlite3_column_int64(links.get(), 1));
    return rc == SQLITE_DONE;
}

// The maps get their room before the rows come: grown one rehash at a time,
// a million rows took 40 s under Wine instead of under two.
bool ReadStoredRows(sqlite3* db, StoredRows& rows) {
    rows.urls.clear();
    rows.tagLinks.clear();
    rows.catalogueInStep = false;
    rows.urls.reserve(CountRows(db, "SELECT count(*) FROM urls;"));
    SqliteStatement urls(db,
                         "SELECT id, group_id, url, title, created, updated, sort_order, open_count, "
                         "last_opened, pinned, reminder_date, reminder_action, reminder_repeat FROM urls;");
    if (!urls) return false;
    const StoredUrlColumns at{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::wstring url;
    StoredUrlRow row;
    StoredUrlTexts texts;
    int rc;
    while ((rc = sqlite3_step(urls.get())) == SQLITE_ROW) {
        if (!ReadStoredUrlRow(urls.get(), at, url, row, texts)) return false;
        if (!rows.urls.emplace(std::move(url), std::move(row)).second) return false;
    }
    if (rc != SQLITE_DONE) return false;
    return ReadStoredTagLinks(db, rows);
}

std::optional<uint32_t> ReadFileChangeCounter(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    unsigned char bytes[4];
    OVERLAPPED at{};
    at.Offset = 24;
    DWORD got = 0;
    bool ok = ReadFile(file, bytes, 4, &got, &at) && got == 4;
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

bool HasUnpairedSurrogate(const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (IS_HIGH_SURROGATE(c)) {
            if (i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1])) {
                ++i;
                continue;
            }
            return true;
        }
        if (IS_LOW_SURROGATE(c)) return true;
    }
    return false;
}

const std::wstring& StoredForm(const std::wstring& text, std::wstring& scratch) {
    if (!HasUnpairedSurrogate(text)) return text;
    scratch = WideFromUtf8(Utf8FromWide(text));
    return scratch;
}

// Only the rollback journal advances the header's change counter with every
// commit, which is what tells us nobody else wrote the file.
bool JournalKeepsChangeCounter(sqlite3* db) {
    SqliteStatement query(db, "PRAGMA journal_mode;");
    if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return false;
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    return mode && (!std::strcmp(mode, "delete") || !std::strcmp(mode, "truncate") || !std::strcmp(mode, "persist"));
}

// Reading something makes the transaction hold the shared lock: from there
// to the commit no other connection can write the file.
bool TakeReadLock(sqlite3* db) {
    SqliteStatement query(db, "SELECT count(*) FROM sqlite_master;");
    return query && sqlite3_step(query.get()) == SQLITE_ROW;
}

// Opening the file wrote the meta row once; any other difference means
// another program wrote it since our last commit.
bool FileAsLeftAt(sqlite3* db, const std::wstring& path, std::optional<uint32_t> lastCommitCounter,
                  std::optional<uint32_t> counterBeforeOpen, uint32_t& counter) {
    if (!TakeReadLock(db)) return false;
    std::optional<uint32_t> counterRead = ReadFileChangeCounter(path);
    if (!counterRead || !JournalKeepsChangeCounter(db)) return false;
    counter = *counterRead;
    return lastCommitCounter && counterBeforeOpen && *counterBeforeOpen == *lastCommitCounter &&
           counter == *counterBeforeOpen + 1;
}

bool FileAsWeLeftIt(sqlite3* db, const std::wstring& path, const StoredRows& rows,
                    std::optional<uint32_t> counterBeforeOpen, uint32_t& counter) {
    const bool known = rows.valid && rows.path == path;
    return FileAsLeftAt(db, path, known ? std::optional<uint32_t>(rows.changeCounter) : std::nullopt,
                        counterBeforeOpen, counter);
}
