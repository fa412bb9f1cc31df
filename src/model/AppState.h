#pragma once
// The in-memory catalogue: groups, URLs and every per-URL attribute, the tag
// vocabulary and the auto rules. One process-wide record, owned by the GUI thread.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/CompactText.h"
#include "model/UrlText.h"

enum class ReminderAction : int { Notify = 0, Open = 1, Both = 2 };
enum class ReminderRepeat : int { None = 0, Daily = 1, Weekly = 2, Monthly = 3 };

struct UrlGroup {
    int id = 0;                      // process-local, never saved
    std::wstring name;               // unique among groups, case-insensitive
    std::vector<UrlText> urls;       // members in display and saved order
};

struct AutoRule {
    std::wstring pattern;
    std::wstring target;
};

struct AppState {
    std::vector<UrlGroup> groups;
    int nextGroupId = 1;
    UrlSet allUrls;
    // Titles, kept compact: most are plain ASCII.
    UrlMap<CompactText> titles;
    // Stamps, kept compact: most are the 19 ASCII characters of NowTimestamp().
    UrlMap<CompactText> createdAt;
    UrlMap<CompactText> updatedAt;
    UrlMap<std::wstring> validationStatus;
    UrlMap<int> openCounts;
    UrlMap<CompactText> lastOpenedAt;
    UrlSet pinnedUrls;
    UrlMap<std::wstring> reminderDates;
    UrlMap<ReminderAction> reminderActions;
    UrlMap<ReminderRepeat> reminderRepeats;
    UrlMap<std::vector<std::wstring>> urlTags;
    std::vector<std::wstring> tagNames;
    std::map<std::wstring, std::wstring> tagUpdatedAt;
    std::map<std::wstring, std::wstring> groupUpdatedAt;
    std::vector<AutoRule> autoTagRules;
    std::vector<AutoRule> autoGroupRules;
};

// Readers see the catalogue through `g_app`; every change goes through
// EditCatalogue(), which counts it. Storage compares the count with the one
// at which its file last matched the catalogue, so that closing can skip a
// save that would write nothing. A call counts whether or not the caller
// then changes anything: the count may run ahead, never behind.
extern const AppState& g_app;
AppState& EditCatalogue();
uint64_t CatalogueEditCount();
// Verdicts of validation live in memory only (the file holds none), so
// changing them is no edit the file must follow.
UrlMap<std::wstring>& VerdictsForEdit();

inline constexpr wchar_t kDefaultGroupName[] = L"Uncategorized";

// Local time as "YYYY-MM-DD hh:mm:ss".
std::wstring NowTimestamp();

const UrlGroup* FindGroupById(int id);
const UrlGroup* FindGroupByName(const std::wstring& name);
// The group to change (an edit of the catalogue); nullptr when there is none.
UrlGroup* EditGroupById(int id);
int CreateGroup(const std::wstring& name);
int DefaultGroupId();
int FindOrCreateGroup(const std::wstring& name);
bool RenameGroup(int id, const std::wstring& newName);
bool AddUrlToGroup(int groupId, const std::wstring& url);
// Files many URLs at once with the same outcome as AddUrlToGroup called for
// each in turn (the grid is refreshed once at the end); returns, per filing,
// whether it was accepted. Costs one sort instead of a search per URL.
struct UrlFiling {
    int groupId;
    const std::wstring* url;
    const UrlText* shared = nullptr;  // the URL's shared text, when the caller holds it
};
// `urlOrder`, when given, lists the filings' indices sorted by URL (equal URLs
// in filing order), saving the sort.
std::vector<bool> AddUrlsToGroups(const std::vector<UrlFiling>& filings,
                                  const std::vector<size_t>* urlOrder = nullptr);
void ClearCatalogue();
