/*
 * Merges another catalogue into this one. Each URL of the other's groups that this catalogue lacks
 * has its titles, stamps, verdicts, open counts, reminders, pin and tags copied, then is filed
 * into the group of the same name, created when missing. Tags are rewritten to this vocabulary's
 * spelling, and auto rules not already here are appended. Returns how many URLs were added.
 */
#include "model/CatalogueMerge.h"

#include <algorithm>

#include "model/CatalogueCounts.h"
#include "model/TextUtil.h"

namespace {

template <typename Map>
void CopyEntry(const Map& from, Map& to, const std::wstring& url) {
    auto it = from.find(url);
    // Assignment overwrites any entry `to` already holds for the URL.
    if (it != from.end()) to[url] = it->second;
}

bool HasRule(const std::vector<AutoRule>& rules, const AutoRule& rule) {
    return std::any_of(rules.begin(), rules.end(),
                       [&](const AutoRule& r) { return r.pattern == rule.pattern && r.target == rule.target; });
}

void MergeUrl(const AppState& other, const std::wstring& url, int groupId) {
    AppState& app = EditCatalogue();
    // The stamps and counters come across before filing, so that filing
    // does not stamp the URL as new.
    CopyEntry(other.titles, app.titles, url);
    CopyEntry(other.createdAt, app.createdAt, url);
    CopyEntry(other.updatedAt, app.updatedAt, url);
    CopyEntry(other.validationStatus, app.validationStatus, url);
    CopyEntry(other.openCounts, app.openCounts, url);
    CopyEntry(other.lastOpenedAt, app.lastOpenedAt, url);
    CopyEntry(other.reminderDates, app.reminderDates, url);
    CopyEntry(other.reminderActions, app.reminderActions, url);
    CopyEntry(other.reminderRepeats, app.reminderRepeats, url);
    if (other.pinnedUrls.count(url)) app.pinnedUrls.insert(url);
    auto tags = other.urlTags.find(url);
    if (tags != other.urlTags.end()) {
        std::vector<std::wstring>& list = app.urlTags[url];
        for (const std::wstring& tag : tags->second) {
            auto stamp = other.tagUpdatedAt.find(tag);
            bool known = std::any_of(app.tagNames.begin(), app.tagNames.end(),
                                     [&](const std::wstring& n) { return NamesEqual(n, tag); });
            // `known` must be read before this call, which appends an unknown tag to tagNames;
            // otherwise every new tag would look known and its stamp would be lost.
            std::wstring spelled = VocabularyTagName(tag);
            if (!known && stamp != other.tagUpdatedAt.end()) app.tagUpdatedAt[spelled] = stamp->second;
            if (std::none_of(list.begin(), list.end(), [&](const std::wstring& t) { return NamesEqual(t, spelled); }))
                list.push_back(spelled);
        }
    }
    AddUrlToGroup(groupId, url);
}

}  // namespace

// Returns the vocabulary's spelling of the tag that matches `name` ignoring case. When none
// matches, `name` is appended as a new tag, and only then is the catalogue edited.
std::wstring VocabularyTagName(const std::wstring& name) {
    for (const std::wstring& known : g_app.tagNames)
        if (NamesEqual(known, name)) return known;
    AppState& app = EditCatalogue();
    app.tagNames.push_back(name);
    return app.tagNames.back();
}

size_t MergeCatalogue(const AppState& other) {
    AppState& app = EditCatalogue();
    size_t added = 0;
    for (const UrlGroup& group : other.groups) {
        int groupId = -1;
        for (const std::wstring& url : group.urls) {
            // A URL listed twice in `other` is filed once: after the first filing it is in
            // allUrls.
            if (url.empty() || app.allUrls.count(url)) continue;
            // The group is found or made only at its first new URL, so a group whose URLs are all
            // here already leaves no empty group behind.
            if (groupId < 0) {
                bool existed = FindGroupByName(group.name) != nullptr;
                groupId = FindOrCreateGroup(group.name);
                auto stamp = other.groupUpdatedAt.find(group.name);
                // Only a group created by this merge takes the other's stamp; an existing group
                // keeps its own.
                if (!existed && stamp != other.groupUpdatedAt.end()) app.groupUpdatedAt[group.name] = stamp->second;
            }
            MergeUrl(other, url, groupId);
            ++added;
        }
    }
    // The verdicts and open counts came across outside the kept counts.
    if (added) ForgetCatalogueCounts();
    for (const AutoRule& rule : other.autoTagRules)
        if (!HasRule(app.autoTagRules, rule)) app.autoTagRules.push_back(rule);
    for (const AutoRule& rule : other.autoGroupRules)
        if (!HasRule(app.autoGroupRules, rule)) app.autoGroupRules.push_back(rule);
    return added;
}
