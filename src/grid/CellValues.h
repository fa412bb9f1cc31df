#pragma once
// The values a URL's cells are made of, found for many URLs at once: the
// exports show every URL's cells, and one walk over each attribute map
// finds them all in the time a search per cell takes for a few.
#include <cstddef>
#include <string>
#include <vector>

#include "model/AppState.h"
#include "model/UrlOrderWalk.h"

// Null where the URL has no value.
struct UrlCellValues {
    const std::wstring* title = nullptr;
    const std::vector<std::wstring>* tags = nullptr;
    const std::wstring* created = nullptr;
    const std::wstring* updated = nullptr;
    const std::wstring* valid = nullptr;
    const int* openCount = nullptr;
    const std::wstring* lastOpened = nullptr;
    const std::wstring* reminderDate = nullptr;
    const ReminderAction* reminderAction = nullptr;
    const ReminderRepeat* reminderRepeat = nullptr;
};

// Every value of one URL, each searched for in its map.
UrlCellValues LookUpCellValues(const std::wstring& url);

// Appends what GetCellText gives for the URL; the grid's cells are made by
// this same function, so an export shows what the grid shows.
void AppendCellText(std::wstring& out, const std::wstring& url, const UrlCellValues& values, int column,
                    int rowIndex);

// The values of every catalogue URL, gathered in one walk over each map. The
// catalogue must not change while this lives.
class CatalogueCellValues {
   public:
    CatalogueCellValues();
    // A URL outside the catalogue's set is searched for directly.
    UrlCellValues Find(const std::wstring& url) const;

   private:
    UrlOrdinals ordinals_;
    std::vector<UrlCellValues> values_;
};
