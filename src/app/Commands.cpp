/*
 * Turns a command identifier and its notification code into a decoded kind, then runs that kind.
 * DecodeCommand sorts identifiers in a fixed order: filter-bar controls first, then the
 * kFixedCommands table, then the dynamic range that DecodeDynamicCommand reads. RunCommand decodes
 * again, then calls a fixed handler, a filter-bar routine, or a group or tag command with the
 * decoded target as its argument. Nothing is kept between calls apart from the constant table.
 */
#include "app/Commands.h"

#include <array>

#include "app/DatabaseCommands.h"
#include "app/DesktopShortcut.h"
#include "app/GroupTagCommands.h"
#include "app/InterchangeCommands.h"
#include "app/Tray.h"
#include "app/UrlCommands.h"
#include "app/ValidationCommands.h"
#include "formats/BackupCommands.h"
#include "formats/ChromiumImport.h"
#include "formats/FirefoxImport.h"
#include "capture/RuleDialogs.h"
#include "grid/Columns.h"
#include "grid/FilterBar.h"
#include "grid/Selection.h"
#include "model/Undo.h"
#include "settings/OptionsDialog.h"
#include "net/QrCommands.h"
#include "net/UpdateCheck.h"
#include "ui/CommandIds.h"
#include "ui/DynamicCommands.h"
#include "ui/StandardDialogs.h"

namespace {

using CommandHandler = void (*)(HWND window);

// One table row: an identifier and the plain function it runs. The handler gets the window the
// command came to.
struct FixedCommand {
    UINT id;
    CommandHandler handler;  // null: accepted, carried out by a later feature
};

// Destroying the window is the exit path; whatever follows in the window's own destroy handling is
// left to it.
void Exit(HWND window) { DestroyWindow(window); }
void RunUndo(HWND) { UndoCommand(); }
void RunOptions(HWND window) { ShowOptionsDialog(window); }
void RunRedo(HWND) { Redo(); }
void RunDeleteSelected(HWND) { DeleteSelectedAndSave(); }
void RunTogglePin(HWND) { TogglePinSelected(); }
void RunUnpinAll(HWND) { UnpinAll(); }
void RunClearReminder(HWND) { ClearReminderOnSelected(); }
// Only the first URL that GetSelectedUrls returns gets a code; with nothing selected the command
// does nothing.
void RunGenerateQr(HWND window) {
    const std::vector<std::wstring> selected = GetSelectedUrls();
    if (!selected.empty()) GenerateQrCode(window, selected.front());
}
void RunShowAllColumns(HWND) { ShowAllColumns(); }
void RunResetColumnWidths(HWND) { ResetColumnWidths(); }
void RunResetColumnOrder(HWND) { ResetColumnOrder(); }
// The column index is a template argument, so each column gets its own handler with the
// CommandHandler signature. The table then holds ten of them, for IDM_COLUMN_FIRST plus 0 through
// 9.
template <int Column>
void RunToggleColumn(HWND) {
    ToggleColumnVisible(Column);
}

// Every fixed identifier the menus, buttons, accelerators and the tray send.
// The ones without a handler are taken and ignored until their commands
// arrive, so that a button or an accelerator for them is harmless meanwhile.
constexpr FixedCommand kFixedCommands[] = {
    {IDM_ABOUT, ShowAboutDialog},
    {IDM_EXIT, Exit},
    {IDM_OPTIONS, RunOptions},
    {IDM_EXPORT_JSON, ExportJsonBackup},
    {IDM_IMPORT_JSON, ImportJsonBackup},
    {IDM_EXPORT_CSV, ExportCsvCommand},
    {IDM_OPEN_DATABASE, OpenDatabaseCommand},
    {IDM_SAVE_DATABASE_AS, SaveDatabaseAsCommand},
    {IDM_IMPORT_CHROMIUM, ImportChromiumBookmarks},
    {IDM_IMPORT_FIREFOX, ImportFirefoxBookmarks},
    {IDM_EXPORT_SELECTED_HTML, ExportSelectedAsBookmarksHtml},
    {IDM_EXPORT_GROUP_HTML, ExportTargetGroupAsBookmarksHtml},
    {IDM_UNDO, RunUndo},
    {IDM_REDO, RunRedo},
    {IDM_SET_REMINDER, SetReminderOnSelected},
    {IDM_CLEAR_REMINDER, RunClearReminder},
    {IDM_DELETE_ALL, DeleteAllUrls},
    {IDM_DELETE_SELECTED, RunDeleteSelected},
    {IDM_COPY, CopySelectedUrls},
    {IDM_OPEN_IN_BROWSER, OpenSelectedUrls},
    {IDM_ADD_GROUP, AddGroupCommand},
    {IDM_RENAME_GROUP, RenameTargetGroup},
    {IDM_DELETE_GROUP, DeleteTargetGroup},
    {IDM_EDIT_URL, EditUrlOfCurrentRow},
    {IDM_MOVE_GROUP_UP, MoveTargetGroupUp},
    {IDM_MOVE_GROUP_DOWN, MoveTargetGroupDown},
    {IDM_EDIT_TAGS, EditTagsOfSelection},
    {IDM_FILTER_BY_TAGS, FilterByTags},
    {IDM_ADD_TAG, AddTagCommand},
    {IDM_EDIT_TITLE, EditTitleOfCurrentRow},
    {IDM_DESKTOP_SHORTCUT, CreateDesktopShortcuts},
    {IDM_VALIDATE_URL, ValidateSelection},
    {IDM_VALIDATE_ALL, ValidateAllVisible},
    {IDM_DELETE_INVALID, DeleteInvalidUrls},
    {IDM_VALIDATE_GROUP, ValidateTargetGroup},
    {IDM_AUTO_TAG_RULES, ShowAutoTagRulesDialog},
    {IDM_AUTO_GROUP_RULES, ShowAutoGroupRulesDialog},
    {IDM_GENERATE_QR, RunGenerateQr},
    {IDM_IMPORT_QR_IMAGE, ImportQrImage},
    {IDM_TOGGLE_PIN, RunTogglePin},
    {IDM_UNPIN_ALL, RunUnpinAll},
    {IDM_COLUMN_FIRST + 0, RunToggleColumn<0>},
    {IDM_COLUMN_FIRST + 1, RunToggleColumn<1>},
    {IDM_COLUMN_FIRST + 2, RunToggleColumn<2>},
    {IDM_COLUMN_FIRST + 3, RunToggleColumn<3>},
    {IDM_COLUMN_FIRST + 4, RunToggleColumn<4>},
    {IDM_COLUMN_FIRST + 5, RunToggleColumn<5>},
    {IDM_COLUMN_FIRST + 6, RunToggleColumn<6>},
    {IDM_COLUMN_FIRST + 7, RunToggleColumn<7>},
    {IDM_COLUMN_FIRST + 8, RunToggleColumn<8>},
    {IDM_COLUMN_FIRST + 9, RunToggleColumn<9>},
    {IDM_SHOW_ALL_COLUMNS, RunShowAllColumns},
    {IDM_RESET_COLUMN_WIDTHS, RunResetColumnWidths},
    {IDM_RESET_COLUMN_ORDER, RunResetColumnOrder},
    {IDM_TRAY_RESTORE, ShowFromTray},
    {IDM_TRAY_ABOUT, ShowAboutDialog},
    {IDM_HIDE_TO_TRAY, HideToTray},
    {IDM_TRAY_OPTIONS, RunOptions},
    {IDM_CHECK_UPDATES, CheckForUpdatesNow},
    {IDM_QUICK_ADD, QuickAddUrl},
};

// Maps the dynamic decoder's kind onto the command kind that RunCommand switches on; the five
// cases line up one to one.
CommandKind KindOf(DynamicCommand kind) {
    switch (kind) {
        case DynamicCommand::MoveToGroup: return CommandKind::MoveToGroup;
        case DynamicCommand::RenameGroup: return CommandKind::RenameGroup;
        case DynamicCommand::DeleteGroup: return CommandKind::DeleteGroup;
        case DynamicCommand::RenameTag: return CommandKind::RenameTag;
        case DynamicCommand::DeleteTag: return CommandKind::DeleteTag;
    }
    // Reached only if kind holds a value outside the five listed enumerators; it then decodes as
    // Unknown, which RunCommand declines.
    return CommandKind::Unknown;
}

// Linear scan over the table; the first row with a matching id wins, so a duplicate id would only
// ever run its first handler.
const FixedCommand* FindFixedCommand(UINT id) {
    for (const FixedCommand& command : kFixedCommands)
        if (command.id == id) return &command;
    return nullptr;
}

// The filter bar's controls send notifications that are not commands; only
// the ones the filter bar acts on are taken, the clear button's of any kind.
bool IsFilterBarNotification(UINT id, UINT code) {
    switch (id) {
        case IDC_SEARCH_EDIT: return code == EN_CHANGE;
        case IDC_SEARCH_CLEAR: return true;
        case IDC_TAG_FILTER:
        case IDC_REMINDER_FILTER: return code == CBN_SELCHANGE;
        default: return false;
    }
}

// Separate from IsFilterBarNotification so that DecodeCommand can claim these ids even for
// notifications it ignores.
bool IsFilterBarControl(UINT id) {
    return id == IDC_SEARCH_EDIT || id == IDC_SEARCH_CLEAR || id == IDC_TAG_FILTER || id == IDC_REMINDER_FILTER;
}

// Called only after DecodeCommand has accepted the id and code pair, so the default branch is not
// reached from RunCommand.
void RunFilterBarNotification(UINT id) {
    switch (id) {
        case IDC_SEARCH_EDIT: OnSearchTextChanged(); break;
        case IDC_SEARCH_CLEAR: OnSearchClearClicked(); break;
        case IDC_TAG_FILTER: OnFilterSelectionChanged(g_tagFilterCombo); break;
        case IDC_REMINDER_FILTER: OnFilterSelectionChanged(g_reminderFilterCombo); break;
        default: break;
    }
}

}  // namespace

// Filter-bar ids are settled here, whatever their code. For example, an IDC_SEARCH_EDIT
// notification other than EN_CHANGE yields an empty DecodedCommand and is never looked up as a
// fixed or dynamic id. A default DecodedCommand is taken to be Unknown, the kind RunCommand
// refuses.
DecodedCommand DecodeCommand(UINT id, UINT notifyCode) {
    if (IsFilterBarControl(id))
        return IsFilterBarNotification(id, notifyCode) ? DecodedCommand{CommandKind::FilterBar, static_cast<int>(id)}
                                                       : DecodedCommand{};
    if (FindFixedCommand(id)) return {CommandKind::Fixed, static_cast<int>(id)};
    if (std::optional<DynamicTarget> dynamic = DecodeDynamicCommand(id)) return {KindOf(dynamic->kind), dynamic->target};
    return {};
}

// Returns true when the command was taken, even for a table row with no handler, and false only
// for Unknown, so the caller can pass on what is not taken.
bool RunCommand(HWND window, UINT id, UINT notifyCode) {
    const DecodedCommand command = DecodeCommand(id, notifyCode);
    switch (command.kind) {
        case CommandKind::Unknown: return false;
        case CommandKind::FilterBar: RunFilterBarNotification(id); return true;
        case CommandKind::Fixed:
            // The Fixed kind comes only from a successful FindFixedCommand on the same id, so this
            // lookup finds a row. A null handler is accepted and skipped.
            if (CommandHandler handler = FindFixedCommand(id)->handler) handler(window);
            return true;
        case CommandKind::MoveToGroup: MoveToGroup(command.argument); return true;
        case CommandKind::RenameGroup: RenameGroupCommand(window, command.argument); return true;
        case CommandKind::DeleteGroup: DeleteGroupCommand(window, command.argument); return true;
        case CommandKind::RenameTag: RenameTagCommand(window, command.argument); return true;
        case CommandKind::DeleteTag: DeleteTagCommand(window, command.argument); return true;
    }
    // Reached only for a kind value outside the switch's cases; such a command is treated as not
    // taken.
    return false;
}
