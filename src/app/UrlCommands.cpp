/*
 * Carries out the URL commands of the menus and the grid: quick add, opening, copying, deleting,
 * pinning, reminders and moving rows between groups. Commands that record an undo step call
 * PushUndo before the catalogue changes, so the step holds the state from before. Changes go
 * through EditCatalogue or a catalogue helper, and then come a grid refresh and SaveCatalogue.
 * Several selection commands return early when GetSelectedUrls is empty, with no undo step pushed
 * and nothing saved.
 */
#include "app/UrlCommands.h"

#include "app/Menus.h"
#include "app/UrlOpening.h"
#include "capture/AutoRules.h"
#include "capture/ClipboardCapture.h"
#include "grid/CellEditor.h"
#include "grid/Columns.h"
#include "grid/FilterBar.h"
#include "grid/GridState.h"
#include "grid/GridWindow.h"
#include "grid/GroupOperations.h"
#include "grid/Selection.h"
#include "grid/SelectionEdits.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/Undo.h"
#include "model/UrlTextChanges.h"
#include "net/ValidationRuns.h"
#include "reminders/ReminderDialog.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "ui/StandardDialogs.h"
#include "ui/TrayIcon.h"

namespace {

// What Quick Add files for a typed text: "www." gains "https://", one
// trailing slash goes.
std::wstring QuickAddText(std::wstring text) {
    if (text.size() >= 4 && text.compare(0, 4, L"www.") == 0) text.insert(0, L"https://");
    // Only one slash goes: "a//" becomes "a/".
    if (!text.empty() && text.back() == L'/') text.pop_back();
    return text;
}

void EditCellOfCurrentRow(int column) {
    const int row = GetFocusRow();
    if (row < 0) return;
    SelectOnlyRow(row);
    RefreshGrid();
    BeginCellEdit(row, column);
}

void EraseReminders(const std::vector<std::wstring>& urls) {
    AppState& app = EditCatalogue();
    for (const std::wstring& url : urls) {
        // A URL's reminder is spread over three maps keyed by URL; all three entries go, so no
        // part of it is left behind.
        app.reminderDates.erase(url);
        app.reminderActions.erase(url);
        app.reminderRepeats.erase(url);
    }
}

}  // namespace

void QuickAddUrl(HWND window) {
    std::wstring typed;
    if (!ShowInputBox(window, L"Quick Add URL", L"Enter a URL:", typed, L"")) return;
    const std::wstring url = QuickAddText(typed);
    if (url.empty()) return;
    // The group comes from the auto-group rules; when AddUrlToGroup returns false, nothing is
    // saved, validated or announced.
    if (!AddUrlToGroup(ApplyAutoGroupRules(url), url)) return;
    // The tag filter and the columns are rebuilt only when the tag rules report a change.
    if (ApplyAutoTagRules(url)) {
        FillTagFilterCombo();
        RefreshGridWithColumns();
    }
    RebuildGroupMenus();
    SaveCatalogue();
    if (g_settings.validateOnCapture) ValidateInBackground({url});
    ShowTrayBalloon(L"Vantrelix", L"URL added:\n" + url, nullptr);
}

void EditTitleOfCurrentRow(HWND) { EditCellOfCurrentRow(ColumnId::Title); }
void EditUrlOfCurrentRow(HWND) { EditCellOfCurrentRow(ColumnId::Url); }

void OpenSelectedUrls(HWND window) {
    AppState& app = EditCatalogue();
    for (const std::wstring& url : GetSelectedUrls()) {
        // An empty URL or one that failed to open is neither counted nor given a last-opened time.
        if (url.empty() || !OpenCatalogueUrl(window, url)) continue;
        AddOpen(url);
        app.lastOpenedAt[url] = NowTimestamp();
    }
    SaveCatalogue();
    RefreshGrid();
}

void CopySelectedUrls(HWND window) {
    std::wstring text;
    for (const std::wstring& url : GetSelectedUrls()) {
        // URLs are joined with CRLF, with none after the last; an empty selection puts nothing on
        // the clipboard.
        if (!text.empty()) text += L"\r\n";
        text += url;
    }
    if (!text.empty()) SetClipboardText(window, text);
}

void DeleteSelectedAndSave() {
    DeleteSelectedUrls();
    SaveCatalogue();
}

void DeleteAllUrls(HWND window) {
    if (ShowMessageBox(window, L"Sure You want to delete all URLs?", L"Vantrelix Confirm Delete All",
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The undo step is taken before ClearCatalogue, so Delete All can be taken back.
    PushUndo(L"Delete All");
    ClearCatalogue();
    FillTagFilterCombo();
    SaveCatalogue();
}

void TogglePinSelected() {
    const std::vector<std::wstring> urls = GetSelectedUrls();
    if (urls.empty()) return;
    // A mixed selection is pinned; only a selection that is wholly pinned gets unpinned.
    const bool all = AllPinned(urls);
    PushUndo(all ? L"Unpin" : L"Pin");
    SetPinned(urls, !all);
}

void UnpinAll() {
    AppState& app = EditCatalogue();
    PushUndo(L"Unpin All");
    app.pinnedUrls.clear();
    NoteAllUrlTextsChanged();
    RefreshGridWithColumns();
    SaveCatalogue();
}

// Every selected URL gets the reminder the dialog showed for the first one.
void SetReminderOnSelected(HWND window) {
    const std::vector<std::wstring> urls = GetSelectedUrls();
    if (urls.empty()) return;
    const std::wstring& first = urls.front();
    auto text = g_app.reminderDates.find(first);
    auto action = g_app.reminderActions.find(first);
    auto repeat = g_app.reminderRepeats.find(first);
    ReminderChoice choice;
    // The dialog opens on the first URL's stored reminder, or on an empty date with Notify and no
    // repeat.
    if (!ShowReminderDialog(window, text == g_app.reminderDates.end() ? std::wstring() : text->second,
                            action == g_app.reminderActions.end() ? ReminderAction::Notify : action->second,
                            repeat == g_app.reminderRepeats.end() ? ReminderRepeat::None : repeat->second, choice))
        return;
    PushUndo(choice.clear ? L"Clear Reminder" : L"Set Reminder");
    if (choice.clear) {
        EraseReminders(urls);
    } else {
        // The stored due text is the dialog's date and time joined by one space.
        const std::wstring due = choice.date + L" " + choice.time;
        AppState& app = EditCatalogue();
        for (const std::wstring& url : urls) {
            app.reminderDates[url] = due;
            app.reminderActions[url] = choice.action;
            // A repeat of None is stored as no entry, which matches the lookup above that reads a
            // missing entry as None.
            if (choice.repeat == ReminderRepeat::None)
                app.reminderRepeats.erase(url);
            else
                app.reminderRepeats[url] = choice.repeat;
        }
    }
    RefreshGridWithColumns();
    SaveCatalogue();
}

void ClearReminderOnSelected() {
    const std::vector<std::wstring> urls = GetSelectedUrls();
    if (urls.empty()) return;
    PushUndo(L"Clear Reminder");
    EraseReminders(urls);
    RefreshGridWithColumns();
    SaveCatalogue();
}

// The command may come from an accelerator or a stale menu, so the current
// row is checked here rather than trusted.
void MoveToGroup(int groupId) {
    const int row = GetFocusRow();
    if (row < 0) return;
    MoveUrlsToGroup(row, groupId);
    SaveCatalogue();
}
