#pragma once
// How many entries each part of the catalogue held when its URL rows were
// last known to match it, so that a save of newly filed URLs can check, at
// the cost of a few size reads, that the filing is all that happened since.
// Every command saves its own change; these counts catch one that did not
// (titles fetched but not saved yet, a merge before its save) and send the
// save the long way round.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct CatalogueShape {
    size_t urls = 0, titles = 0, created = 0, updated = 0, openCounts = 0, lastOpened = 0, pinned = 0,
           reminderDates = 0, reminderActions = 0, reminderRepeats = 0, urlTags = 0;
    std::map<std::wstring, size_t> groupSizes;  // by group name
    bool operator==(const CatalogueShape&) const = default;
};

CatalogueShape MeasureCatalogue();

// True when the catalogue is `before` with the `filed` URLs (all new and
// distinct) appended to the ends of their groups and nothing else added or
// removed; `firstNew[g]` then tells, for every group g of the catalogue,
// where its new URLs begin.
bool GrewOnlyByFiling(const CatalogueShape& before, const std::vector<std::wstring>& filed,
                      std::vector<size_t>& firstNew);
