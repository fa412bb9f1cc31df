#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <unordered_map>

#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueViews.h"
#include "model/TextOrder.h"
#include "model/TextUtil.h"
#include "model/UrlTextChanges.h"

namespace {
AppState g_catalogue;
uint64_t g_editCount = 0;
}  // namespace

const AppState& g_app = g_catalogue;

AppState& EditCatalogue() {
    ++g_editCount;
    return g_catalogue;
}

uint64_t CatalogueEditCount() { return g_editCount; }

UrlMap<std::wstring>& VerdictsForEdit() { return g_catalogue.validationStatus; }

namespace {
constexpr size_t kBulkFilings = 256;
}

std::wstring NowTimestamp() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    wchar_t buf[32];
    swprintf(buf, 32, L"%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return buf;
}

const UrlGroup* FindGroupById(int id) {
    for (auto& g : g_app.groups)
        if (g.id == id) return &g;
    return nullptr;
}

UrlGroup* EditGroupById(int id) {
    for (auto& g : EditCatalogue().groups)
        if (g.id == id) return &g;
    return nullptr;
}

const UrlGroup* FindGroupByName(const std::wstring& name) {
    for (auto& g : g_app.groups)
        if (NamesEqual(g.name, name)) return &g;
    return nullptr;
}

static int AppendGroup(const std::wstring& name) {
    AppState& app = EditCatalogue();
    int id = app.nextGroupId++;
    app.groups.push_back(UrlGroup{id, name, {}});
    return id;
}

int CreateGroup(const std::wstring& name) {
    if (name.empty() || FindGroupByName(name)) return -1;
    return AppendGroup(name);
}

int DefaultGroupId() {
    if (const UrlGroup* g = FindGroupByName(kDefaultGroupName)) return g->id;
    return AppendGroup(kDefaultGroupName);
}

int FindOrCreateGroup(const std::wstring& name) {
    if (name.empty()) return DefaultGroupId();
    if (const UrlGroup* g = FindGroupByName(name)) return g->id;
    int id = CreateGroup(name);
    return id == -1 ? DefaultGroupId() : id;
}

bool RenameGroup(int id, const std::wstring& newName) {
    // A name equal to any group's, the renamed group's own included, is refused:
    // a change of letter case alone is not a rename.
    if (newName.empty() || FindGroupByName(newName)) return false;
    UrlGroup* g = EditGroupById(id);
    if (!g) return false;
    AppState& app = EditCatalogue();
    app.groupUpdatedAt.erase(g->name);
    g->name = newName;
    app.groupUpdatedAt[newName] = NowTimestamp();
    return true;
}

bool AddUrlToGroup(int groupId, const std::wstring& url) {
    if (url.empty() || g_app.allUrls.count(url)) return false;
    UrlGroup* g = EditGroupById(groupId);
    if (!g) return false;
    AppState& app = EditCatalogue();
    UncountUrl(url);
    app.allUrls.insert(url);
    CountUrl(url);
    g->urls.push_back(url);
    NoteUrlTextChanged(url);
    if (!app.createdAt.count(url)) app.createdAt[url] = NowTimestamp();
    NotifyUrlFiled(url);
    NotifyRowsChanged();
    return true;
}

std::vector<bool> AddUrlsToGroups(const std::vector<UrlFiling>& filings, const std::vector<size_t>* urlOrder) {
    std::vector<bool> accepted(filings.size(), false);
    AppState& app = EditCatalogue();
    // A load or an import files thousands at once: counting afresh once is
    // cheaper than keeping the counts URL by URL.
    const bool bulk = filings.size() > kBulkFilings;
    if (bulk) {
        ForgetCatalogueCounts();
        NoteAllUrlTextsChanged();
    }
    std::unordered_map<int, UrlGroup*> groupsById;
    for (UrlGroup& g : app.groups) groupsById.emplace(g.id, &g);

    // In URL order (row order among equal URLs), so that the sets and maps
    // keyed by URL are walked and filled front to back.
    std::vector<size_t> sorted;
    if (!urlOrder) {
        std::vector<std::wstring_view> urls;
        urls.reserve(filings.size());
        for (const UrlFiling& filing : filings) urls.push_back(*filing.url);
        sorted = TextOrder(urls);
        urlOrder = &sorted;
    }
    const std::vector<size_t>& order = *urlOrder;

    // Cursors into the sorted containers: each lookup continues where the
    // previous one stopped, and each insertion goes right before the cursor.
    auto known = app.allUrls.begin();
    auto created = app.createdAt.begin();
    auto titled = app.titles.begin();
    // Per filing: whether its URL has a title, for the announcement below.
    std::vector<bool> hasTitle(filings.size(), false);
    const std::wstring* previous = nullptr;
    bool previousAccepted = false;
    std::wstring now;
    // The shared text of each accepted URL, made once for the set, the stamp
    // and the group list.
    std::vector<UrlText> shared(filings.size());
    for (size_t i : order) {
        const std::wstring& url = *filings[i].url;
        if (previous && *previous == url && previousAccepted) continue;  // an earlier filing took it
        previous = &url;
        previousAccepted = false;
        if (url.empty() || !groupsById.count(filings[i].groupId)) continue;
        while (known != app.allUrls.end() && *known < url) ++known;
        if (known != app.allUrls.end() && *known == url) continue;
        accepted[i] = previousAccepted = true;
        shared[i] = filings[i].shared ? *filings[i].shared : UrlText(url);
        if (!bulk) UncountUrl(url);
        app.allUrls.insert(known, shared[i]);
        if (!bulk) CountUrl(url);
        while (created != app.createdAt.end() && created->first < url) ++created;
        if (created == app.createdAt.end() || created->first != url) {
            if (now.empty()) now = NowTimestamp();  // one stamp for the whole batch
            app.createdAt.emplace_hint(created, shared[i], now);
        }
        while (titled != app.titles.end() && titled->first < url) ++titled;
        hasTitle[i] = titled != app.titles.end() && titled->first == url;
    }
    for (size_t i = 0; i < filings.size(); ++i) {
        if (!accepted[i]) continue;
        groupsById[filings[i].groupId]->urls.push_back(std::move(shared[i]));
        if (!bulk) NoteUrlTextChanged(*filings[i].url);
        NotifyUrlFiled(*filings[i].url, hasTitle[i]);
    }
    if (std::find(accepted.begin(), accepted.end(), true) != accepted.end()) NotifyRowsChanged();
    return accepted;
}

void ClearCatalogue() {
    ForgetCatalogueCounts();
    AppState& app = EditCatalogue();
    NoteAllUrlTextsChanged();
    app.groups.clear();
    app.allUrls.clear();
    app.pinnedUrls.clear();
    app.titles.clear();
    app.createdAt.clear();
    app.urlTags.clear();
    app.updatedAt.clear();
    app.groupUpdatedAt.clear();
    app.tagUpdatedAt.clear();
    app.validationStatus.clear();
    app.openCounts.clear();
    app.lastOpenedAt.clear();
    app.reminderDates.clear();
    app.reminderActions.clear();
    app.reminderRepeats.clear();
    NotifyCatalogueCleared();
    NotifyRowsChanged();
}
