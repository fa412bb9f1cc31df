#pragma once
// The catalogue database: where it is, how a connection is opened (with the
// schema created or migrated at every opening), and whole-catalogue save/load.
#include <string>
#include <vector>

#include "storage/CatalogueFileState.h"

struct sqlite3;

// The setting customDatabasePath when set, else the executable's path with
// everything from its last "." replaced by ".db".
std::wstring DatabasePath();

// How long a connection waits for another program's lock on the file before
// a statement fails as busy.
inline constexpr int kDatabaseBusyTimeoutMs = 2000;

// Opens DatabasePath() and guarantees the schema. nullptr on failure, with
// SQLite's result code in *errorCode when given; the caller closes the
// connection.
sqlite3* OpenDatabase(int* errorCode = nullptr);
// The same for a given file, from any thread: reads no setting and waits for
// nothing.
sqlite3* OpenDatabaseFile(const std::wstring& path, int* errorCode = nullptr);
bool UrlsColumnExists(sqlite3* db, const char* column);

// A failed load or save is reported through CatalogueFileState.h; after a
// load that did not read everything, saves leave the file alone.
SaveResult SaveCatalogue();
// The save after a capture that appended `filed` to the ends of their groups:
// the same file as SaveCatalogue leaves, written without comparing every
// stored row when the filing is all that changed since the last save.
SaveResult SaveFiledUrls(const std::vector<std::wstring>& filed);
// Saves the titles of these URLs, and only them when the file allows it;
// otherwise the whole catalogue. Everything else of the catalogue is saved
// by the SaveCatalogue its change made.
SaveResult SaveTitles(const std::vector<std::wstring>& urls);
// A fetched title was just put in the catalogue, which counted `editsBefore`
// edits before it.
void NoteFetchedTitleApplied(uint64_t editsBefore);
// Every title fetched and put in the catalogue so far has been written.
void NoteFetchedTitlesWritten();
LoadResult LoadCatalogue();
// LoadCatalogue without marking the file: for reading a file on trial.
LoadResult ReadStoredCatalogue();
// After a failed load: reads the file again and, when that succeeds, merges
// what was captured meanwhile and saves. Does nothing when the file was read.
LoadResult RetryCatalogueLoad();

// Makes another existing database file the current one. Its catalogue is
// read completely before the current one is let go of; a file that cannot be
// opened or read leaves the current catalogue and path as they were. The
// undo and redo steps are emptied on a switch: one taken back afterwards
// would write the previous file's catalogue into the new one.
LoadResult SwitchDatabase(const std::wstring& path);

// Saves the catalogue, copies the file to `path` and makes the copy current.
// False when the catalogue could not be saved or the copy failed; the
// current database then stays as it was.
bool SaveDatabaseAs(const std::wstring& path);

// True only while LoadCatalogue reads the URL rows.
extern bool g_catalogueLoading;
