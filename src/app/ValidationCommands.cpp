/*
 * Starts URL validation for the selection, the visible rows or one group, and deletes URLs whose
 * stored verdict is invalid. A single selected URL is checked at once on this thread behind a wait
 * cursor, and its verdict is shown. Larger sets go to ValidateInBackground. Validate All and
 * Validate Group first offer to stop a run that is already going, and return without starting
 * another. Deleting invalid URLs is one undo step, followed by a refresh and a save.
 */
#include "app/ValidationCommands.h"

#include <cwchar>
#include <string>
#include <vector>

#include "app/GroupTagCommands.h"
#include "grid/GridState.h"
#include "grid/Selection.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueEdits.h"
#include "model/Undo.h"
#include "net/Validation.h"
#include "net/ValidationRuns.h"
#include "storage/Database.h"
#include "ui/StandardDialogs.h"

namespace {

// A group name has no length limit; the question has room for 255
// characters, so a long name is shortened in it.
constexpr size_t kGroupNameRoomInQuestion = 160;

bool AskYes(HWND owner, const std::wstring& text, const wchar_t* caption) {
    return ShowMessageBox(owner, text.c_str(), caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A second Validate command while a run is going offers to stop it, so the
// menu is a way to cancel as well as Esc.
bool OfferToStopRunningValidation(HWND owner, const wchar_t* caption) {
    // Returns true whenever a run is going, whether or not the user stops it, so the caller never
    // starts a second run on top of it.
    if (!ValidationRunning()) return false;
    const std::wstring text = L"A validation is running (" + std::to_wstring(ValidationDone()) + L" of " +
                              std::to_wstring(ValidationTotal()) + L" URLs checked).\nStop it?";
    if (AskYes(owner, text, caption)) CancelValidation();
    return true;
}

std::vector<std::wstring> VisibleUrls(int groupId = -1) {
    std::vector<std::wstring> urls;
    for (const VisibleRow& row : g_grid.visibleRows)
        if (!row.url.empty() && (groupId < 0 || row.groupId == groupId)) urls.push_back(row.url);
    return urls;
}

void ValidateOneNow(HWND owner, const std::wstring& url) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const std::wstring status = ValidateUrl(url);
    SetCursor(previous);
    // An empty status means the URL could not be checked; any older verdict is erased so the grid
    // stops showing it.
    if (status.empty()) {
        EraseValidationStatus(url);
        RefreshGrid();
        ShowMessageBox(owner, L"This URL cannot be checked: only http, https and ftp addresses can.",
                       L"Vantrelix Validate URL", MB_ICONINFORMATION);
        return;
    }
    SetValidationStatus(url, status);
    RefreshGrid();
    const bool valid = !IsInvalidVerdict(status);
    const std::wstring text =
        (valid ? L"URL is valid and reachable.\n\n" : L"URL validation failed.\n\n") + status.substr(2);
    ShowMessageBox(owner, text.c_str(), L"Vantrelix Validate URL", valid ? MB_ICONINFORMATION : MB_ICONWARNING);
}

}  // namespace

void ValidateSelection(HWND owner) {
    const std::vector<std::wstring> urls = GetSelectedUrls();
    if (urls.empty()) return;
    // Unlike the two commands below, a selection does not offer to stop a running validation.
    if (urls.size() == 1) return ValidateOneNow(owner, urls.front());
    ValidateInBackground(urls);
}

void ValidateAllVisible(HWND owner) {
    if (OfferToStopRunningValidation(owner, L"Vantrelix Validate All")) return;
    const std::vector<std::wstring> urls = VisibleUrls();
    if (urls.empty()) return;
    wchar_t question[96];
    swprintf(question, 96, L"Validate all %d URLs?\nThis may take a while.", static_cast<int>(g_grid.visibleRows.size()));
    if (!AskYes(owner, question, L"Vantrelix Validate All")) return;
    ValidateInBackground(urls);
}

void ValidateTargetGroup(HWND owner) {
    if (const int id = TargetGroupId(); id >= 0) ValidateGroup(owner, id);
}

void ValidateGroup(HWND owner, int groupId) {
    const UrlGroup* group = FindGroupById(groupId);
    if (!group) return;
    if (OfferToStopRunningValidation(owner, L"Vantrelix Validate Group")) return;
    const std::vector<std::wstring> urls = VisibleUrls(groupId);
    if (urls.empty()) return;
    std::wstring name = group->name;
    // Example: a 200-character name is cut to 157 characters plus "...", 160 in all.
    if (name.size() > kGroupNameRoomInQuestion) name = name.substr(0, kGroupNameRoomInQuestion - 3) + L"...";
    const std::wstring question =
        L"Validate all " + std::to_wstring(urls.size()) + L" URLs in group \"" + name + L"\"?";
    if (!AskYes(owner, question, L"Vantrelix Validate Group")) return;
    ValidateInBackground(urls);
}

void DeleteInvalidUrls(HWND owner) {
    std::vector<std::wstring> invalid;
    for (const auto& [url, status] : g_app.validationStatus)
        if (IsInvalidVerdict(status) && g_app.allUrls.count(url)) invalid.push_back(url);
    if (invalid.empty()) {
        ShowMessageBox(owner, L"No invalid URLs found.", L"Vantrelix", MB_ICONINFORMATION);
        return;
    }
    const std::wstring question = L"Delete " + std::to_wstring(invalid.size()) + L" invalid URL(s)?";
    if (!AskYes(owner, question, L"Vantrelix Delete Invalid URLs")) return;
    // The undo step comes after the Yes, so a declined question leaves no step behind.
    PushUndo(L"Delete Invalid URLs");
    RemoveUrls(invalid);
    RefreshGridWithColumns();
    SaveCatalogue();
}
