#include "model/UrlTextChanges.h"

#include <utility>

namespace {

// Past this many, folding everything again is as cheap as refreshing each.
constexpr size_t kMostNoted = 4096;

UrlTextChanges g_changes;
unsigned g_noteCount = 0;

}  // namespace

void NoteUrlTextChanged(const std::wstring& url) {
    ++g_noteCount;
    if (g_changes.all) return;
    g_changes.urls.insert(url);
    if (g_changes.urls.size() > kMostNoted) NoteAllUrlTextsChanged();
}

void NoteAllUrlTextsChanged() {
    ++g_noteCount;
    g_changes.all = true;
    g_changes.urls.clear();
}

UrlTextChanges TakeUrlTextChanges() { return std::exchange(g_changes, UrlTextChanges{}); }

bool UrlTextChangesPending() { return g_changes.all || !g_changes.urls.empty(); }

unsigned UrlTextNoteCount() { return g_noteCount; }
