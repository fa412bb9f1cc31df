// Writing the backup document. Everything is built in one growing text;
// each URL's attributes are gathered first in one walk over each map
// alongside the URL set, so the document costs one pass over the groups
// whatever their size, without a search of a map per attribute.
#include <cwchar>
#include <vector>

#include "formats/BackupDocument.h"
#include "formats/JsonScanner.h"
#include "model/UrlValues.h"

namespace {

// Returns a pointer to the mapped value, or null when the key is absent, so a caller can test
// presence and emptiness in one condition.
template <typename Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::wstring& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Writes the number as decimal text, which the document then quotes like every other scalar.
// Sixteen characters hold the longest int, "-2147483648", with its terminator.
std::wstring Number(int value) {
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    return text;
}

// `opening` carries the leading comma, newline, indentation, key and opening quote, so each
// optional member brings its own separator and no trailing comma is ever left.
void AppendMember(std::wstring& out, const wchar_t* opening, const std::wstring& value) {
    out += opening;
    out += JsonEscape(value);
    out += L'"';
}

// "url" is always written first, so every later member can start with a comma. Attributes that are
// absent, empty or zero are left out entirely.
void AppendUrl(std::wstring& out, const std::wstring& url, const UrlValues& v) {
    out += L"        {\n          \"url\": \"";
    out += JsonEscape(url);
    out += L'"';
    // A title that merely repeats the URL is omitted.
    if (auto* title = v.title; title && !title->empty() && *title != url)
        AppendMember(out, L",\n          \"title\": \"", *title);
    if (auto* created = v.created; created && !created->empty())
        AppendMember(out, L",\n          \"created\": \"", *created);
    if (auto* updated = v.updated; updated && !updated->empty())
        AppendMember(out, L",\n          \"updated\": \"", *updated);
    // Only positive counts are written; otherwise the reader keeps its default of 0.
    if (auto* count = v.openCount; count && *count > 0)
        AppendMember(out, L",\n          \"openCount\": \"", Number(*count));
    if (auto* opened = v.lastOpened; opened && !opened->empty())
        AppendMember(out, L",\n          \"lastOpened\": \"", *opened);
    if (v.pinned) out += L",\n          \"pinned\": \"true\"";
    // Action and repeat are written only alongside a date. The action always appears then, as "0"
    // when none is stored, while the repeat appears only above 0.
    if (auto* date = v.reminderDate; date && !date->empty()) {
        AppendMember(out, L",\n          \"reminderDate\": \"", *date);
        auto* action = v.reminderAction;
        AppendMember(out, L",\n          \"reminderAction\": \"",
                     Number(action ? static_cast<int>(*action) : 0));
        auto* repeat = v.reminderRepeat;
        if (repeat && static_cast<int>(*repeat) > 0)
            AppendMember(out, L",\n          \"reminderRepeat\": \"", Number(static_cast<int>(*repeat)));
    }
    // Tags go on one line separated by ", ", for example ["a", "b"].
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

// "name" is always written. "updated" is written only when the group has a non-empty time, and the
// "urls" array follows.
void AppendGroup(std::wstring& out, const AppState& c, const CatalogueUrlValues& values, const UrlGroup& group) {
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
        // With three URLs this writes ",\n" after the first two and "\n" after the last.
        out += i + 1 < group.urls.size() ? L",\n" : L"\n";
    }
    out += L"      ]\n    }";
}

// `targetKey` is "tagName" or "groupName", the keys the reader matches. An empty list leaves
// nothing between the brackets.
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
    // This is only a size hint: 1,000 URLs reserve 160,256 characters, and the text still grows
    // past that if needed.
    out.reserve(256 + c.allUrls.size() * 160);
    out += L"{\n  \"version\": \"";
    out += kBackupVersion;
    out += L"\",\n  \"groups\": [\n";
    // Built once, before the group loop, so each URL's attributes come from this gathered table.
    const CatalogueUrlValues values(c);
    for (size_t i = 0; i < c.groups.size(); ++i) {
        AppendGroup(out, c, values, c.groups[i]);
        out += i + 1 < c.groups.size() ? L",\n" : L"\n";
    }
    out += L"  ],\n  \"tags\": [\n";
    // Tags are written in the catalogue's vocabulary order, which an import keeps.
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
