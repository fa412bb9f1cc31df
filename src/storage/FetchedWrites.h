#pragma once
// Page titles and favicons that downloads brought, written to the database
// by a thread of its own while they stream in, so that the window never
// waits for the disk (a commit takes tens of milliseconds, hundreds when the
// disk is busy).
//
// The GUI thread prepares a write from the catalogue, the writer thread
// commits it without touching any program state, and the GUI thread takes
// the outcome in: the stored rows then describe the file again. One write is
// on its way at a time, and every connection the GUI thread opens waits for
// it first (OpenDatabase), so the writer's commits never interleave with the
// program's own saves.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct FetchedWrite {
    std::wstring path;
    // The change counter our last commit left in the file, when the stored
    // rows describe it: the titles are then written by row id, and the file
    // must still be as we left it.
    std::optional<uint32_t> lastCommitCounter;
    struct Title {
        std::wstring url;
        int64_t rowId = 0;    // 0 when the rows are not known: found by URL
        std::wstring stored;  // empty is stored as NULL
    };
    std::vector<Title> titles;
    std::vector<std::pair<std::wstring, std::string>> icons;  // host, image bytes
};

struct FetchedWriteOutcome {
    bool committed = false;
    bool rowsInStep = false;    // the file was as our last commit left it
    uint32_t counterAfter = 0;  // the change counter this commit left, when rowsInStep
};

// GUI thread. The write of these titles (their current text in the catalogue)
// and icons; nullopt when titles cannot be written alone (the file was never
// read completely, a URL has no stored row or unpaired surrogates): the
// whole save is then the way.
std::optional<FetchedWrite> PrepareFetchedWrite(const std::vector<std::wstring>& titleUrls,
                                                std::vector<std::pair<std::wstring, std::string>> icons);

// Any thread; touches nothing but the file. Titles are not committed when
// the file is not as our last commit left it (another program wrote it) or
// a title's row is missing: the whole save then writes them. Icons alone are
// committed whatever the file's state.
FetchedWriteOutcome CommitFetchedWrite(const FetchedWrite& write);

// GUI thread. Brings the stored rows in step with a committed write; false
// when nothing was committed and titles wait for the whole save (the stored
// rows are then dropped, so that the next save reads the file again).
bool TakeInFetchedWrite(const FetchedWrite& write, const FetchedWriteOutcome& outcome);

// GUI thread: hands the write to the writer thread. False when a write is
// already on its way (try again later).
bool QueueFetchedWrite(FetchedWrite write);
bool FetchedWriteOnItsWay();

// GUI thread: takes in the write that finished, waiting for it when `wait`.
// True when its titles were not written and need the whole save.
bool TakeInFetchedWrites(bool wait);
