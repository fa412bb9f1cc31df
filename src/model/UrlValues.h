#pragma once
// Every per-URL attribute of a URL, found for many URLs at once: the exports
// and the backup show every URL's values, and one walk over each attribute
// map finds them all in the time a search per value takes for a few.
#include <cstddef>
#include <string>
#include <vector>

#include "model/AppState.h"
#include "model/UrlOrderWalk.h"

// Null (or false) where the URL has no value.
struct UrlValues {
    const CompactText* title = nullptr;
    const std::vector<std::wstring>* tags = nullptr;
    const CompactText* created = nullptr;
    const CompactText* updated = nullptr;
    const std::wstring* valid = nullptr;
    const int* openCount = nullptr;
    const CompactText* lastOpened = nullptr;
    bool pinned = false;
    const std::wstring* reminderDate = nullptr;
    const ReminderAction* reminderAction = nullptr;
    const ReminderRepeat* reminderRepeat = nullptr;
};

// Every value of one URL, each searched for in its map.
UrlValues LookUpUrlValues(const AppState& catalogue, const std::wstring& url);

// The values of every URL of a catalogue, gathered in one walk over each map.
// The catalogue must not change while this lives.
class CatalogueUrlValues {
   public:
    explicit CatalogueUrlValues(const AppState& catalogue);
    // A URL outside the catalogue's set (filed in a group but missing from
    // the set) is searched for directly.
    UrlValues Find(const std::wstring& url) const;

   private:
    const AppState& catalogue_;
    UrlOrdinals ordinals_;
    std::vector<UrlValues> values_;
};
