#include "formats/BackupImport.h"

#include <unordered_set>

#include "formats/JsonImportLookups.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueViews.h"
#include "model/TextUtil.h"
#include "model/Undo.h"
#include "storage/Database.h"

namespace {

struct Importer {
    ImportGroupIndex groups;
    ImportTagIndex tags;
    BackupImportCounts counts;
};

// A URL's tags are kept as the vocabulary spells them (the save links a URL
// to a tag row by that spelling), each once letter case aside.
void AttachTags(Importer& importer, const std::wstring& url, const std::vector<std::wstring>& tags) {
    AppState& app = EditCatalogue();
    if (tags.empty()) return;
    std::vector<std::wstring>& list = app.urlTags[url];
    std::unordered_set<std::wstring> onList;
    for (const std::wstring& tag : list) onList.insert(FoldAsciiCase(tag));
    for (const std::wstring& tag : tags) {
        if (tag.empty()) continue;
        bool added = false;
        const std::wstring spelled = app.tagNames[importer.tags.FindOrAppend(tag, added)];
        if (onList.insert(FoldAsciiCase(spelled)).second) list.push_back(spelled);
    }
}

void AddUrl(Importer& importer, size_t groupPosition, const BackupUrl& u) {
    AppState& app = EditCatalogue();
    const std::wstring& url = u.url;
    if (app.allUrls.count(url)) return;  // held already, or twice in the file: the first wins
    UncountUrl(url);
    app.allUrls.insert(url);
    if (!u.title.empty()) app.titles[url] = u.title;
    if (!u.created.empty()) app.createdAt[url] = u.created;
    if (!u.updated.empty()) app.updatedAt[url] = u.updated;
    if (u.openCount > 0) app.openCounts[url] = u.openCount;
    CountUrl(url);
    if (!u.lastOpened.empty()) app.lastOpenedAt[url] = u.lastOpened;
    if (u.pinned) app.pinnedUrls.insert(url);
    if (!u.reminderDate.empty()) {
        app.reminderDates[url] = u.reminderDate;
        app.reminderActions[url] = static_cast<ReminderAction>(u.reminderAction);
        if (u.reminderRepeat > 0) app.reminderRepeats[url] = static_cast<ReminderRepeat>(u.reminderRepeat);
    }
    app.groups[groupPosition].urls.push_back(url);
    ++importer.counts.urlsAdded;
    AttachTags(importer, url, u.tags);
    NotifyUrlFiled(url);
}

void AddGroup(Importer& importer, const BackupGroup& group) {
    AppState& app = EditCatalogue();
    if (group.name.empty()) return;
    bool created = false;
    const size_t position = importer.groups.FindOrAppend(group.name, created);
    if (created) ++importer.counts.groupsCreated;
    if (!group.updated.empty()) app.groupUpdatedAt[group.name] = group.updated;
    for (const BackupUrl& url : group.urls) AddUrl(importer, position, url);
}

void AddTag(Importer& importer, const BackupTag& tag) {
    AppState& app = EditCatalogue();
    if (tag.name.empty()) return;
    bool added = false;
    importer.tags.FindOrAppend(tag.name, added);
    if (!tag.updated.empty()) app.tagUpdatedAt[tag.name] = tag.updated;
}

void EmptyCatalogue() {
    AppState& app = EditCatalogue();
    ClearCatalogue();
    app.tagNames.clear();
    app.tagUpdatedAt.clear();
    app.autoTagRules.clear();
    app.autoGroupRules.clear();
}

}  // namespace

BackupImportCounts ApplyJsonBackup(const JsonBackup& backup, BackupMode mode) {
    AppState& app = EditCatalogue();
    if (mode == BackupMode::Replace) {
        // Replace empties the rule lists too, so its undo must bring them back.
        PushUndoWithRules(L"Import from JSON");
        EmptyCatalogue();
    }
    // The file's tag list comes first, though it is written after the
    // groups: it is the vocabulary in its order, and the URLs' tags would
    // otherwise put their names first in the order the URLs use them.
    Importer importer;
    for (const BackupTag& tag : backup.tags) AddTag(importer, tag);
    for (const BackupGroup& group : backup.groups) AddGroup(importer, group);
    app.autoTagRules.insert(app.autoTagRules.end(), backup.autoTagRules.begin(),
                              backup.autoTagRules.end());
    app.autoGroupRules.insert(app.autoGroupRules.end(), backup.autoGroupRules.begin(),
                                backup.autoGroupRules.end());

    NotifyTagsChanged();
    NotifyRemindersChanged();
    NotifyGroupsChanged();
    NotifyRowsAndColumnsChanged();
    SaveCatalogue();
    return importer.counts;
}
