// Reading the backup document into a staged copy. The walk follows the
// document's fixed depth (top, groups, URLs, tags) with one loop per level;
// any value it does not read is stepped over without recursion. Missing
// separators are tolerated, as older hand-edited files have them, but a
// walk that does not end at the closing "}" of the document means the file
// was cut short or is not a backup, and nothing of it is used. So does a
// known member holding a value of the wrong kind ("groups" that is not an
// array): such a file was not written as a backup, and replacing the
// catalogue with what little of it reads would lose everything.
#include <climits>

#include "formats/BackupDocument.h"
#include "formats/JsonScanner.h"

namespace {

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// Reads "[ {..}, {..} ]": for each object, every member goes to
// `onMember(key)` (which reads or skips the value) and the object, once
// read, to `onObject()`.
template <typename Member, typename Done>
void ReadObjectArray(JsonCursor& cursor, Member onMember, Done onObject) {
    JsonConsume(cursor);  // "["
    while (JsonPeek(cursor) == JsonToken::ObjectStart) {
        JsonConsume(cursor);
        while (JsonPeek(cursor) == JsonToken::String) {
            const std::wstring key = JsonReadString(cursor);
            JsonExpect(cursor, JsonToken::Colon);
            onMember(key);
            JsonExpect(cursor, JsonToken::Comma);
        }
        JsonExpect(cursor, JsonToken::ObjectEnd);
        onObject();
        JsonExpect(cursor, JsonToken::Comma);
    }
    JsonExpect(cursor, JsonToken::ArrayEnd);
}

std::vector<std::wstring> ReadStringArray(JsonCursor& cursor) {
    std::vector<std::wstring> items;
    JsonConsume(cursor);  // "["
    while (JsonPeek(cursor) == JsonToken::String) {
        items.push_back(JsonReadString(cursor));
        JsonExpect(cursor, JsonToken::Comma);
    }
    JsonExpect(cursor, JsonToken::ArrayEnd);
    return items;
}

// Steps over a value that should have been an array, and marks the file.
void SkipWrongKind(JsonCursor& cursor, bool& wrongKind) {
    wrongKind = true;
    JsonSkipValue(cursor);
}

void ReadUrlMember(JsonCursor& cursor, const std::wstring& key, BackupUrl& url, bool& wrongKind) {
    if (key == L"tags") {
        if (JsonPeek(cursor) == JsonToken::ArrayStart)
            url.tags = ReadStringArray(cursor);
        else
            SkipWrongKind(cursor, wrongKind);
        return;
    }
    std::wstring* text = nullptr;
    if (key == L"url")
        text = &url.url;
    else if (key == L"title")
        text = &url.title;
    else if (key == L"created" || key == L"captured")
        text = &url.created;
    else if (key == L"updated")
        text = &url.updated;
    else if (key == L"lastOpened")
        text = &url.lastOpened;
    else if (key == L"reminderDate")
        text = &url.reminderDate;
    if (text) {
        *text = JsonReadString(cursor);
    } else if (key == L"openCount") {
        url.openCount = ParseLeadingInt(JsonReadString(cursor));
    } else if (key == L"reminderAction") {
        url.reminderAction = ParseLeadingInt(JsonReadString(cursor));
    } else if (key == L"reminderRepeat") {
        url.reminderRepeat = ParseLeadingInt(JsonReadString(cursor));
    } else if (key == L"pinned") {
        const std::wstring value = JsonReadString(cursor);
        url.pinned = value == L"true" || value == L"1";
    } else {
        JsonSkipValue(cursor);
    }
}

void ReadGroups(JsonCursor& cursor, JsonBackup& backup, bool& wrongKind) {
    BackupGroup group;
    ReadObjectArray(
        cursor,
        [&](const std::wstring& key) {
            if (key == L"name") {
                group.name = JsonReadString(cursor);
            } else if (key == L"updated") {
                group.updated = JsonReadString(cursor);
            } else if (key == L"urls" && JsonPeek(cursor) != JsonToken::ArrayStart) {
                SkipWrongKind(cursor, wrongKind);
            } else if (key == L"urls") {
                group.urls.clear();  // a second "urls" replaces the first, as any repeated key does
                BackupUrl url;
                ReadObjectArray(
                    cursor,
                    [&](const std::wstring& urlKey) { ReadUrlMember(cursor, urlKey, url, wrongKind); },
                    [&] {
                        if (!url.url.empty()) group.urls.push_back(std::move(url));
                        url = BackupUrl{};
                    });
            } else {
                JsonSkipValue(cursor);
            }
        },
        [&] {
            backup.groups.push_back(std::move(group));
            group = BackupGroup{};
        });
}

void ReadTags(JsonCursor& cursor, JsonBackup& backup) {
    BackupTag tag;
    ReadObjectArray(
        cursor,
        [&](const std::wstring& key) {
            if (key == L"name")
                tag.name = JsonReadString(cursor);
            else if (key == L"updated")
                tag.updated = JsonReadString(cursor);
            else
                JsonSkipValue(cursor);
        },
        [&] {
            backup.tags.push_back(std::move(tag));
            tag = BackupTag{};
        });
}

void ReadRules(JsonCursor& cursor, std::vector<AutoRule>& rules, const wchar_t* targetKey) {
    AutoRule rule;
    ReadObjectArray(
        cursor,
        [&](const std::wstring& key) {
            if (key == L"pattern")
                rule.pattern = JsonReadString(cursor);
            else if (key == targetKey)
                rule.target = JsonReadString(cursor);
            else
                JsonSkipValue(cursor);
        },
        [&] {
            if (!rule.pattern.empty() && !rule.target.empty()) rules.push_back(std::move(rule));
            rule = AutoRule{};
        });
}

template <typename Int>
Int ParseLeading(std::wstring_view text, Int low, Int high) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    Int value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const Int digit = static_cast<Int>(text[i] - L'0');
        if (!negative && value > (high - digit) / 10) return high;
        if (negative && value < (low + digit) / 10) return low;
        value = negative ? value * 10 - digit : value * 10 + digit;
    }
    return value;
}

}  // namespace

int ParseLeadingInt(std::wstring_view text) { return ParseLeading<int>(text, INT_MIN, INT_MAX); }

long long ParseLeadingInt64(std::wstring_view text) {
    return ParseLeading<long long>(text, LLONG_MIN, LLONG_MAX);
}

BackupParse ParseJsonBackup(std::wstring_view text, JsonBackup& backup) {
    backup = JsonBackup{};
    JsonCursor cursor(text);
    if (JsonPeek(cursor) != JsonToken::ObjectStart) return BackupParse::NotAnObject;
    JsonConsume(cursor);
    bool wrongKind = false;
    while (JsonPeek(cursor) == JsonToken::String) {
        const std::wstring key = JsonReadString(cursor);
        JsonExpect(cursor, JsonToken::Colon);
        const bool known =
            key == L"groups" || key == L"tags" || key == L"autoTagRules" || key == L"autoGroupRules";
        if (!known)
            JsonSkipValue(cursor);
        else if (JsonPeek(cursor) != JsonToken::ArrayStart)
            SkipWrongKind(cursor, wrongKind);
        else if (key == L"groups")
            ReadGroups(cursor, backup, wrongKind);
        else if (key == L"tags")
            ReadTags(cursor, backup);
        else if (key == L"autoTagRules")
            ReadRules(cursor, backup.autoTagRules, L"tagName");
        else
            ReadRules(cursor, backup.autoGroupRules, L"groupName");
        JsonExpect(cursor, JsonToken::Comma);
    }
    if (JsonPeek(cursor) != JsonToken::ObjectEnd) return BackupParse::Damaged;
    JsonConsume(cursor);
    if (JsonPeek(cursor) != JsonToken::End || wrongKind) return BackupParse::Damaged;
    return BackupParse::Ok;
}
