// Writing the backup document. Everything is built in one growing text;
// each URL's attributes are gathered first in one walk over each map
// alongside the URL set, so the document costs one pass over the groups
// whatever their size, without a search of a map per attribute.
#include <cwchar>
#include <vector>

#include "formats/BackupDocument.h"
#include "formats/JsonScanner.h"
#include "model/UrlOrderWalk.h"

namespace {

template <typename Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::wstring& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::wstring Number(int value) {
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    return text;
}

void AppendMember(std::wstring& out, const wchar_t* opening, const std::wstring& value) {
    out += opening;
    out += JsonEscape(value);
    out += L'"';
}

// A URL's values; null where it has none.
struct UrlValues {
    const std::wstring* title = nullptr;
    const std::wstring* created = nullptr;
    const std::wstring* updated = nullptr;
    const int* openCount = nullptr;
    const std::wstring* lastOpened = nullptr;
    bool pinned = false;
    const std::wstring* reminderDate = nullptr;
    const ReminderAction* reminderAction = nullptr;
    const ReminderRepeat* reminderRepeat = nullptr;
    const std::vector<std::wstring>* tags = nullptr;
};

// The values of every URL of the set, in one walk over each map.
class CatalogueValues {
   public:
    explicit CatalogueValues(const AppState& c) : c_(c), ordinals_(c.allUrls) {
        values_.resize(c.allUrls.size());
        OrderedCursor titles(c.titles), created(c.createdAt), updated(c.updatedAt), lastOpened(c.lastOpenedAt),
            reminderDates(c.reminderDates);
        OrderedCursor openCounts(c.openCounts);
        OrderedCursor reminderActions(c.reminderActions);
        OrderedCursor reminderRepeats(c.reminderRepeats);
        OrderedCursor tags(c.urlTags);
        SetCursor pinned(c.pinnedUrls);
        size_t next = 0;
        for (const std::wstring& url : c.allUrls) {
            UrlValues& v = values_[next++];
            v.title = titles.Find(url);
            v.created = created.Find(url);
            v.updated = updated.Find(url);
            v.openCount = openCounts.Find(url);
            v.lastOpened = lastOpened.Find(url);
            v.pinned = pinned.Contains(url);
            v.reminderDate = reminderDates.Find(url);
            v.reminderAction = reminderActions.Find(url);
            v.reminderRepeat = reminderRepeats.Find(url);
            v.tags = tags.Find(url);
        }
    }
    // A URL filed in a group but missing from the set is searched for.
    UrlValues Find(const std::wstring& url) const {
        const size_t ordinal = ordinals_.Find(url);
        if (ordinal != UrlOrdinals::kNone) return values_[ordinal];
        return {Lookup(c_.titles, url),        Lookup(c_.createdAt, url),       Lookup(c_.updatedAt, url),
                Lookup(c_.openCounts, url),    Lookup(c_.lastOpenedAt, url),    c_.pinnedUrls.count(url) > 0,
                Lookup(c_.reminderDates, url), Lookup(c_.reminderActions, url), Lookup(c_.reminderRepeats, url),
                Lookup(c_.urlTags, url)};
    }

   private:
    const AppState& c_;
    UrlOrdinals ordinals_;
    std::vector<UrlValues> values_;
};

void AppendUrl(std::wstring& out, const std::wstring& url, const UrlValues& v) {
    out += L"        {\n          \"url\": \"";
    out += JsonEscape(url);
    out += L'"';
    if (auto* title = v.title; title && !title->empty() && *title != url)
        AppendMember(out, L",\n          \"title\": \"", *title);
    if (auto* created = v.created; created && !created->empty())
        AppendMember(out, L",\n          \"created\": \"", *created);
    if (auto* updated = v.updated; updated && !updated->empty())
        AppendMember(out, L",\n          \"updated\": \"", *updated);
    if (auto* count = v.openCount; count && *count > 0)
        AppendMember(out, L",\n          \"openCount\": \"", Number(*count));
    if (auto* opened = v.lastOpened; opened && !opened->empty())
        AppendMember(out, L",\n          \"lastOpened\": \"", *opened);
    if (v.pinned) out += L",\n          \"pinned\": \"true\"";
    if (auto* date = v.reminderDate; date && !date->empty()) {
        AppendMember(out, L",\n          \"reminderDate\": \"", *date);
        auto* action = v.reminderAction;
        AppendMember(out, L",\n          \"reminderAction\": \"",
                     Number(action ? static_cast<int>(*action) : 0));
        auto* repeat = v.reminderRepeat;
        if (repeat && static_cast<int>(*repeat) > 0)
            AppendMember(out, L",\n          \"reminderRepeat\": \"", Number(static_cast<int>(*repeat)));
    }
    if (auto* tags = v.tags; tags && !tags->empty()) {
        out += L",\n          \"tags\": [";
        for (size_t i = 0; i < tags->size(); ++i) {
            if (i > 0) out += L", ";
            out += L'"';
            out += JsonEscape((*tags)[i]);
            out += L'"';
        }
        out += L']';
    }
    out += L"\n        }";
}

void AppendGroup(std::wstring& out, const AppState& c, const CatalogueValues& values, const UrlGroup& group) {
    out += L"    {\n      \"name\": \"";
    out += JsonEscape(group.name);
    out += L"\",\n";
    if (auto* updated = Lookup(c.groupUpdatedAt, group.name); updated && !updated->empty()) {
        out += L"      \"updated\": \"";
        out += JsonEscape(*updated);
        out += L"\",\n";
    }
    out += L"      \"urls\": [\n";
    for (size_t i = 0; i < group.urls.size(); ++i) {
        AppendUrl(out, group.urls[i], values.Find(group.urls[i]));
        out += i + 1 < group.urls.size() ? L",\n" : L"\n";
    }
    out += L"      ]\n    }";
}

void AppendRules(std::wstring& out, const std::vector<AutoRule>& rules, const wchar_t* targetKey) {
    for (size_t i = 0; i < rules.size(); ++i) {
        out += L"    {\"pattern\": \"";
        out += JsonEscape(rules[i].pattern);
        out += L"\", \"";
        out += targetKey;
        out += L"\": \"";
        out += JsonEscape(rules[i].target);
        out += L"\"}";
        out += i + 1 < rules.size() ? L",\n" : L"\n";
    }
}

}  // namespace

std::wstring BuildJsonBackup(const AppState& c) {
    std::wstring out;
    out.reserve(256 + c.allUrls.size() * 160);
    out += L"{\n  \"version\": \"";
    out += kBackupVersion;
    out += L"\",\n  \"groups\": [\n";
    const CatalogueValues values(c);
    for (size_t i = 0; i < c.groups.size(); ++i) {
        AppendGroup(out, c, values, c.groups[i]);
        out += i + 1 < c.groups.size() ? L",\n" : L"\n";
    }
    out += L"  ],\n  \"tags\": [\n";
    for (size_t i = 0; i < c.tagNames.size(); ++i) {
        const std::wstring& tag = c.tagNames[i];
        out += L"    {\n      \"name\": \"";
        out += JsonEscape(tag);
        out += L'"';
        if (auto* updated = Lookup(c.tagUpdatedAt, tag); updated && !updated->empty())
            AppendMember(out, L",\n      \"updated\": \"", *updated);
        out += L"\n    }";
        out += i + 1 < c.tagNames.size() ? L",\n" : L"\n";
    }
    out += L"  ],\n  \"autoTagRules\": [\n";
    AppendRules(out, c.autoTagRules, L"tagName");
    out += L"  ],\n  \"autoGroupRules\": [\n";
    AppendRules(out, c.autoGroupRules, L"groupName");
    out += L"  ]\n}\n";
    return out;
}
