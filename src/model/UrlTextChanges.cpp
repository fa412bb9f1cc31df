#include "model/UrlTextChanges.h"

#include <utility>

namespace {

// Past this many, folding everything again is as cheap as refreshing each.
constexpr size_t kMostNoted = 4096;

UrlTextChanges g_changes;
unsigned g_noteCount = 0;
// The URLs of the latest notes, the first of them made at note count
// g_logStart; a note of everything starts it afresh.
std::vector<std::wstring> g_log;
unsigned g_logStart = 0;

void RestartLog() {
    g_log.clear();
    g_logStart = g_noteCount;
}

}  // namespace

void NoteUrlTextChanged(const std::wstring& url) {
    if (g_log.size() >= kMostNoted) RestartLog();
    g_log.push_back(url);
    ++g_noteCount;
    if (g_changes.all) return;
    g_changes.urls.insert(url);
    if (g_changes.urls.size() > kMostNoted) NoteAllUrlTextsChanged();
}

void NoteAllUrlTextsChanged() {
    ++g_noteCount;
    RestartLog();
    g_changes.all = true;
    g_changes.urls.clear();
}

UrlTextChanges TakeUrlTextChanges() { return std::exchange(g_changes, UrlTextChanges{}); }

const UrlTextChanges& PendingUrlTextChanges() { return g_changes; }

bool UrlTextChangesPending() { return g_changes.all || !g_changes.urls.empty(); }

unsigned UrlTextNoteCount() { return g_noteCount; }

bool UrlsNotedSince(unsigned since, std::vector<std::wstring>& urls) {
    urls.clear();
    if (since < g_logStart || since > g_noteCount) return false;
    urls.assign(g_log.begin() + (since - g_logStart), g_log.end());
    return true;
}
