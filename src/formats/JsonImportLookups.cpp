#include "formats/JsonImportLookups.h"

#include "model/AppState.h"
#include "model/TextUtil.h"

// The first of two groups whose names differ only in letter case is the one
// FindGroupByName finds, so emplace keeps the first.
ImportGroupIndex::ImportGroupIndex() {
    for (size_t i = 0; i < g_app.groups.size(); ++i)
        positions_.emplace(FoldAsciiCase(g_app.groups[i].name), i);
}

size_t ImportGroupIndex::FindOrAppend(const std::wstring& name, bool& created) {
    auto [it, inserted] = positions_.emplace(FoldAsciiCase(name), g_app.groups.size());
    created = inserted;
    if (inserted) {
        AppState& app = EditCatalogue();
        app.groups.push_back(UrlGroup{app.nextGroupId++, name, {}});
    }
    return it->second;
}

ImportTagIndex::ImportTagIndex() {
    for (size_t i = 0; i < g_app.tagNames.size(); ++i)
        positions_.emplace(FoldAsciiCase(g_app.tagNames[i]), i);
}

size_t ImportTagIndex::FindOrAppend(const std::wstring& name, bool& added) {
    auto [it, inserted] = positions_.emplace(FoldAsciiCase(name), g_app.tagNames.size());
    added = inserted;
    if (inserted) EditCatalogue().tagNames.push_back(name);
    return it->second;
}
