#pragma once
// Filed URLs whose title, pin or place changed (or that came or left) since
// the grid last read them. The grid keeps folded copies of every title for
// searching and sorting; with this list it refreshes the copies of what
// changed instead of folding the whole catalogue again. A change of the
// catalogue that notes nothing is a change the grid knows nothing about: it
// folds everything again then, which is always right.
#include <set>
#include <string>
#include <vector>

void NoteUrlTextChanged(const std::wstring& url);
// The catalogue was replaced or changed in bulk: every copy is stale.
void NoteAllUrlTextsChanged();

struct UrlTextChanges {
    bool all = false;
    std::set<std::wstring> urls;
};
// The changes noted since the last call, which forgets them.
UrlTextChanges TakeUrlTextChanges();
bool UrlTextChangesPending();
// The changes noted since the last TakeUrlTextChanges, left noted.
const UrlTextChanges& PendingUrlTextChanges();
// Counts every note ever made, so a reader can tell whether a change of the
// catalogue came with a note.
unsigned UrlTextNoteCount();
// For a second reader that keeps its own place: the URLs noted since the
// note count was `since`, in order (a URL may come more than once). False
// when that cannot be told: everything changed meanwhile, or more was noted
// than is remembered.
bool UrlsNotedSince(unsigned since, std::vector<std::wstring>& urls);
