#include "formats/FirefoxImportGroups.h"

#include "model/AppState.h"
#include "model/TextUtil.h"

// Names fold as NamesEqual compares them (A-Z only), so the index finds
// exactly the group FindGroupByName would; the first of two equal names wins
// as it does there.
GroupNameIndex::GroupNameIndex() {
    idByFoldedName_.reserve(g_app.groups.size() * 2);
    for (const UrlGroup& group : g_app.groups) idByFoldedName_.emplace(FoldAsciiCase(group.name), group.id);
}

int GroupNameIndex::FindOrCreate(const std::wstring& name, bool& created) {
    auto [slot, isNew] = idByFoldedName_.emplace(FoldAsciiCase(name), 0);
    created = isNew;
    if (isNew) {
        // What CreateGroup does once it has found the name free.
        AppState& app = EditCatalogue();
        slot->second = app.nextGroupId++;
        app.groups.push_back(UrlGroup{slot->second, name, {}});
    }
    return slot->second;
}
