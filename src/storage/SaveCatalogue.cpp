#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/AppState.h"

#include "storage/Database.h"
#include "storage/CatalogueShape.h"
#include "storage/FetchedWrites.h"
#include "storage/SaveChanges.h"
#include "storage/SqliteHandles.h"
#include "storage/StoredRows.h"

using namespace save_detail;

// Titles fetched from the web arrive by the thousand while a large catalogue
// is shown; a save of the whole catalogue for each batch would hold the
// window for most of a second. When the file is as our last save left it and
// every URL has its row, the titles are written as updates of those rows,
// and the stored rows keep describing the file. Anything else takes the
// whole save.
SaveResult SaveTitles(const std::vector<std::wstring>& urls) {
    if (CatalogueFileUnread()) return SaveResult::LeftUnread;
    if (urls.empty()) return SaveResult::Saved;
    TakeInFetchedWrites(true);
    std::optional<FetchedWrite> write = PrepareFetchedWrite(urls, {});
    if (!write) return SaveCatalogue();
    if (!TakeInFetchedWrite(*write, CommitFetchedWrite(*write))) return SaveCatalogue();
    return SaveResult::Saved;
}

void NoteFetchedTitleApplied(uint64_t editsBefore) {
    StoredRows& rows = g_storedRows;
    const bool onlyTitlesSince =
        rows.editCountInStep == editsBefore || (rows.titleEditsEnd != 0 && rows.titleEditsEnd == editsBefore);
    rows.titleEditsEnd = onlyTitlesSince ? CatalogueEditCount() : 0;
}

// Fetched titles reach the file by writes of their own, after they were put
// in the catalogue. Once the caller knows every applied title is written,
// the rows match the catalogue again if titles are all it gained since they
// last did; the next capture can then be saved alone. When those titles were
// the only edits since, the rows match it at today's edit count as well, and
// closing has no URL row to compare (a title that only repeats its URL is
// never written: the file holds it as none already).
void NoteFetchedTitlesWritten() {
    StoredRows& rows = g_storedRows;
    if (!rows.valid || !rows.catalogueInStep || rows.path != DatabasePath()) return;
    CatalogueShape now = MeasureCatalogue();
    CatalogueShape titlesAside = rows.shape;
    titlesAside.titles = now.titles;
    if (now != titlesAside) return;
    rows.shape = now;
    if (rows.titleEditsEnd != 0 && rows.titleEditsEnd == CatalogueEditCount())
        rows.editCountInStep = rows.titleEditsEnd;
}

namespace {

// The rows of a file whose catalogue was never read completely are left
// alone: writing the catalogue in memory would delete all the read missed.
SaveResult Save(const std::vector<std::wstring>* filed) {
    const std::wstring path = DatabasePath();
    if (CatalogueFileUnread()) return SaveResult::LeftUnread;
    const uint64_t edits = CatalogueEditCount();
    // Before the counter is read: a fetched write still committing would
    // change it between here and the opening.
    TakeInFetchedWrites(true);
    std::optional<uint32_t> counterBeforeOpen = ReadFileChangeCounter(path);
    int openError = SQLITE_OK;
    SqliteConnection db(OpenDatabase(&openError));
    if (!db) {
        NoteSaveOutcome(path, openError);
        return SaveResult::Failed;
    }
    SaveTransaction tx(db.get());
    if (!tx.Exec("BEGIN TRANSACTION;")) {
        NoteSaveOutcome(path, tx.FailureCode() ? tx.FailureCode() : sqlite3_errcode(db.get()));
        return SaveResult::Failed;
    }

    StoredRows& rows = g_storedRows;
    bool locked = TakeReadLock(db.get());
    std::optional<uint32_t> counterRead = locked ? ReadFileChangeCounter(path) : std::nullopt;
    bool counterTracked = counterRead && JournalKeepsChangeCounter(db.get());
    uint32_t counter = counterRead.value_or(0);
    // Opening the file writes its meta row once; any other difference means
    // another program wrote the file since our last save.
    bool trusted = rows.valid && rows.path == path && counterTracked && counterBeforeOpen &&
                   *counterBeforeOpen == rows.changeCounter && counter == *counterBeforeOpen + 1;
    if (!trusted) {
        rows.valid = locked && ReadStoredRows(db.get(), rows);
        rows.path = path;
    }

    ChangeWrite outcome = rows.valid ? WriteCatalogueChanges(tx, db.get(), rows, filed) : ChangeWrite::UseWholeWrite;
    bool commit = outcome == ChangeWrite::Done || outcome == ChangeWrite::Inexact;
    if (outcome == ChangeWrite::UseWholeWrite) commit = WriteWholeCatalogue(tx, db.get());
    // COMMIT can fail while another connection still reads the file; the
    // transaction is then still open and is rolled back, so the file keeps
    // the previous save whole and the next save writes everything.
    if (commit) commit = tx.Exec("COMMIT;");
    if (!commit) tx.Rollback();

    // Every save writes the group rows, so a commit advances the counter by one.
    rows.valid = commit && outcome == ChangeWrite::Done && counterTracked;
    if (rows.valid) rows.changeCounter = counter + 1;
    // Every difference written: the rows now match the catalogue.
    rows.catalogueInStep = rows.valid;
    rows.titleEditsEnd = 0;
    if (rows.valid) {
        rows.shape = MeasureCatalogue();
        rows.editCountInStep = edits;
    }

    int failure = tx.FailureCode();
    if (!commit && failure == SQLITE_OK) failure = sqlite3_errcode(db.get());
    if (!commit && failure == SQLITE_OK) failure = SQLITE_ERROR;
    NoteSaveOutcome(path, commit ? SQLITE_OK : failure);
    return commit ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace

SaveResult SaveCatalogue() { return Save(nullptr); }

SaveResult SaveFiledUrls(const std::vector<std::wstring>& filed) { return Save(&filed); }
