/*
 * Writes fetched titles and favicons to the database file, either on the caller's thread or on one
 * background writer thread. PrepareFetchedWrite runs where g_app and g_storedRows live, and
 * captures the path, titles and stored row ids. CommitFetchedWrite opens its own connection and
 * writes everything in one transaction. TakeInFetchedWrite then brings g_storedRows up to date.
 * The writer has one slot for a queued write and one for a finished result, and QueueFetchedWrite
 * refuses while either is taken or a commit runs, so TakeInFetchedWrites must collect each result
 * before the next write is queued.
 */
#include "storage/FetchedWrites.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/AppState.h"
#include "storage/CatalogueFileState.h"
#include "storage/Database.h"
#include "storage/SqliteHandles.h"
#include "storage/StoredRows.h"

namespace {

// The writer thread and the GUI thread meet here. Made once and never
// destroyed, so a writer still committing at exit never meets a dead lock.
struct Writer {
    // Guards every field below.
    std::mutex lock;
    std::condition_variable changed;
    std::optional<FetchedWrite> queued;
    // True while the writer commits outside the lock, so the write counts as on its way between
    // queued and finished.
    bool busy = false;
    // A committed or failed write waiting for TakeInFetchedWrites.
    std::optional<std::pair<FetchedWrite, FetchedWriteOutcome>> finished;
    // The thread is created on the first queued write.
    bool started = false;
};

Writer& TheWriter() {
    static Writer* writer = new Writer;
    return *writer;
}

// Moves the queued write out and sets busy in one locked step, commits without holding the lock,
// then stores the result and clears busy in another locked step. FetchedWriteOnItsWay therefore
// never sees all slots empty partway through. The thread is detached and loops for the life of the
// process.
void WriterLoop() {
    Writer& w = TheWriter();
    for (;;) {
        FetchedWrite write;
        {
            std::unique_lock<std::mutex> hold(w.lock);
            w.changed.wait(hold, [&] { return w.queued.has_value(); });
            write = std::move(*w.queued);
            w.queued.reset();
            w.busy = true;
        }
        FetchedWriteOutcome outcome = CommitFetchedWrite(write);
        {
            std::lock_guard<std::mutex> hold(w.lock);
            w.finished.emplace(std::move(write), outcome);
            w.busy = false;
        }
        // Wakes TakeInFetchedWrites callers waiting for busy to clear.
        w.changed.notify_all();
    }
}

// byRowId uses the row ids taken from the stored rows; otherwise rows are found by URL. The
// statement is reset after each step so it can be bound again.
bool WriteTitles(sqlite3* db, const FetchedWrite& write, bool byRowId) {
    SqliteStatement update(db, byRowId ? "UPDATE urls SET title = ? WHERE id = ?;"
                                       : "UPDATE urls SET title = ? WHERE url = ?;");
    if (!update) return false;
    for (const FetchedWrite::Title& title : write.titles) {
        BindTextOrNull(update.get(), 1, title.stored);
        if (byRowId)
            sqlite3_bind_int64(update.get(), 2, title.rowId);
        else
            BindText(update.get(), 2, title.url);
        const int rc = sqlite3_step(update.get());
        sqlite3_reset(update.get());
        // A URL without its row was filed by a save that did not happen: the
        // whole save writes it.
        if (rc != SQLITE_DONE || sqlite3_changes(db) != 1) return false;
    }
    return true;
}

// Empty hosts and empty data are skipped; SQLITE_TRANSIENT makes SQLite copy the bytes before the
// step.
bool WriteIcons(sqlite3* db, const FetchedWrite& write) {
    SqliteStatement insert(db, "INSERT OR IGNORE INTO favicons (domain, data) VALUES (?, ?);");
    if (!insert) return false;
    for (const auto& [domain, bytes] : write.icons) {
        if (domain.empty() || bytes.empty()) continue;
        BindText(insert.get(), 1, domain);
        sqlite3_bind_blob(insert.get(), 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

}  // namespace

// A write of icons only is always returned. A write with titles is refused when the catalogue file
// was not read, when any URL has an unpaired surrogate, or when the stored rows are known but a
// URL has no row in them.
std::optional<FetchedWrite> PrepareFetchedWrite(const std::vector<std::wstring>& titleUrls,
                                                std::vector<std::pair<std::wstring, std::string>> icons) {
    FetchedWrite write;
    write.path = DatabasePath();
    write.icons = std::move(icons);
    if (titleUrls.empty()) {
        if (g_storedRows.valid && g_storedRows.path == write.path) write.lastCommitCounter = g_storedRows.changeCounter;
        return write;
    }
    if (CatalogueFileUnread()) return std::nullopt;
    for (const std::wstring& url : titleUrls)
        if (HasUnpairedSurrogate(url)) return std::nullopt;
    // Without stored rows to keep in step (no save since the start), the rows
    // are found by their URL; the next whole save reads the file anyway.
    const bool rowsKnown = g_storedRows.valid && g_storedRows.path == write.path;
    if (rowsKnown) write.lastCommitCounter = g_storedRows.changeCounter;
    write.titles.reserve(titleUrls.size());
    for (const std::wstring& url : titleUrls) {
        FetchedWrite::Title title{url, 0, L""};
        if (rowsKnown) {
            auto row = g_storedRows.urls.find(url);
            if (row == g_storedRows.urls.end()) return std::nullopt;
            title.rowId = row->second.id;
        }
        auto text = g_app.titles.find(url);
        // A missing title, or one equal to its URL, is stored as empty text.
        if (text != g_app.titles.end() && text->second != url) title.stored = text->second;
        write.titles.push_back(std::move(title));
    }
    return write;
}

// The meta row is written again so that the commit always writes something
// and so always advances the change counter by one.
FetchedWriteOutcome CommitFetchedWrite(const FetchedWrite& write) {
    // Nothing to write gives an outcome with committed false.
    FetchedWriteOutcome outcome;
    if (write.titles.empty() && write.icons.empty()) return outcome;
    // A file written since our last commit is not even opened for titles:
    // opening writes the meta row, which would put the program's own stored
    // rows out of step with it.
    const std::optional<uint32_t> counterBeforeOpen = ReadFileChangeCounter(write.path);
    // Icons are written whatever the counter says; only titles depend on it.
    if (!write.titles.empty() && write.lastCommitCounter && counterBeforeOpen != write.lastCommitCounter)
        return outcome;
    SqliteConnection db(OpenDatabaseFile(write.path));
    if (!db) return outcome;
    if (sqlite3_exec(db.get(), "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) return outcome;
    uint32_t counter = 0;
    if (write.lastCommitCounter)
        outcome.rowsInStep = FileAsLeftAt(db.get(), write.path, write.lastCommitCounter, counterBeforeOpen, counter);
    // Titles need rowsInStep when a counter was recorded; icons alone never do.
    bool ok = write.titles.empty() || !write.lastCommitCounter || outcome.rowsInStep;
    ok = ok && sqlite3_exec(db.get(), "INSERT OR REPLACE INTO meta (key, value) VALUES ('version', '1.3.5');",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    // Titles go by row id exactly when a commit counter was recorded; for a write of icons only
    // the title loop does nothing.
    ok = ok && WriteTitles(db.get(), write, write.lastCommitCounter.has_value()) && WriteIcons(db.get(), write);
    if (!ok || sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
        // A rolled-back write must not be taken into the stored rows.
        outcome.rowsInStep = false;
        return outcome;
    }
    outcome.committed = true;
    // Example: counter read as 41, so the file now stands at 42. Without a recorded counter,
    // counter stays 0 and rowsInStep is false, so this value goes unused.
    outcome.counterAfter = counter + 1;
    return outcome;
}

// The stored rows are updated only when they still describe the file at the counter the write was
// prepared against, meaning no save moved them in between.
bool TakeInFetchedWrite(const FetchedWrite& write, const FetchedWriteOutcome& outcome) {
    StoredRows& rows = g_storedRows;
    const bool rowsDescribeIt = rows.valid && rows.path == write.path && write.lastCommitCounter &&
                                rows.changeCounter == *write.lastCommitCounter;
    if (!outcome.committed) {
        if (write.titles.empty()) return true;  // icons are fetched again next run
        // A title write that failed marks the rows stale so the next whole save rereads the file;
        // a false result reports that failure.
        if (rows.path == write.path) rows.valid = false;  // the whole save reads the file again
        return false;
    }
    if (outcome.rowsInStep && rowsDescribeIt) {
        rows.changeCounter = outcome.counterAfter;
        for (const FetchedWrite::Title& title : write.titles) {
            auto row = rows.urls.find(title.url);
            if (row == rows.urls.end()) continue;
            row->second.title = DigestAsWritten(title.stored);
            // Each updated row gets the digest of the title just written and its
            // valuesCheckedBySave reset to 0.
            row->second.valuesCheckedBySave = 0;
        }
    }
    if (!write.titles.empty()) NoteSaveOutcome(write.path, SQLITE_OK);
    return true;
}

// False while any slot is taken: the caller must take in the previous result first. The thread is
// started under the lock so only one is ever created, and waiters are notified after the lock is
// released.
bool QueueFetchedWrite(FetchedWrite write) {
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> hold(w.lock);
        if (w.queued || w.busy || w.finished) return false;
        w.queued = std::move(write);
        if (!w.started) {
            std::thread(WriterLoop).detach();
            w.started = true;
        }
    }
    w.changed.notify_all();
    return true;
}

// True from queueing until TakeInFetchedWrites has collected the result.
bool FetchedWriteOnItsWay() {
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> hold(w.lock);
    return w.queued || w.busy || w.finished;
}

// With wait, blocks until nothing is queued or committing. The result is swapped out under the
// lock and taken in after it is released. Returns true only when a finished title write was
// collected and taking it in reported failure.
bool TakeInFetchedWrites(bool wait) {
    Writer& w = TheWriter();
    std::optional<std::pair<FetchedWrite, FetchedWriteOutcome>> finished;
    {
        std::unique_lock<std::mutex> hold(w.lock);
        if (wait) w.changed.wait(hold, [&] { return !w.queued && !w.busy; });
        finished.swap(w.finished);
    }
    return finished && !TakeInFetchedWrite(finished->first, finished->second);
}
