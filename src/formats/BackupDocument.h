#pragma once
// The JSON backup document: the whole catalogue as text, and that text read
// back into a staged copy that nothing has acted on yet. Every scalar is a
// JSON string, counts and flags included.
#include <string>
#include <string_view>
#include <vector>

#include "model/AppState.h"

inline constexpr wchar_t kBackupVersion[] = L"1.3.5";

struct BackupUrl {
    std::wstring url, title, created, updated, lastOpened, reminderDate;
    int openCount = 0;
    int reminderAction = 0;
    int reminderRepeat = 0;
    bool pinned = false;
    std::vector<std::wstring> tags;
};

struct BackupGroup {
    std::wstring name, updated;
    std::vector<BackupUrl> urls;  // only those with a non-empty "url"
};

struct BackupTag {
    std::wstring name, updated;
};

struct JsonBackup {
    std::vector<BackupGroup> groups;
    std::vector<BackupTag> tags;
    std::vector<AutoRule> autoTagRules;
    std::vector<AutoRule> autoGroupRules;
};

// The document, laid out exactly as every version of the program writes it.
std::wstring BuildJsonBackup(const AppState& catalogue);

enum class BackupParse {
    Ok,
    NotAnObject,  // the first significant character is not "{"
    Damaged,      // cut short, lost its way, or a known member of the wrong kind
};

// Reads the whole document into `backup` without touching the catalogue.
// Separators that are missing are tolerated; a document that is cut short,
// whose walk loses its way before its last "}", or whose "groups", "tags",
// rule lists, "urls" or URL "tags" are not arrays, is Damaged.
BackupParse ParseJsonBackup(std::wstring_view text, JsonBackup& backup);

// The leading number of a text as the C library's wide conversions read it
// (whitespace and a sign allowed, 0 without digits), held to the range of
// the result instead of overflowing.
int ParseLeadingInt(std::wstring_view text);
long long ParseLeadingInt64(std::wstring_view text);
