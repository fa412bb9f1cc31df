#include "capture/RuleDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/AppState.h"
#include "model/NameRules.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/ModalDialog.h"
#include "ui/StandardDialogs.h"
#include "ui/ThemeBrushes.h"

namespace {

// The two dialogs differ only in these: texts, control ids and the list.
struct RuleDialogKind {
    const wchar_t* caption;
    WORD listId;
    WORD addId;
    WORD removeId;
    const wchar_t* promptCaption;
    const wchar_t* targetPrompt;
    const wchar_t* targetWord;  // how a refused target is named: "Tag", "Group"
    std::vector<AutoRule> AppState::*rules;
};

constexpr RuleDialogKind kTagRules{L"Vantrelix Auto-Tag Rules", 401, 402, 403, L"Vantrelix Auto-Tag Rule",
                                   L"Tag to apply:", L"Tag", &AppState::autoTagRules};
constexpr RuleDialogKind kGroupRules{L"Vantrelix Auto-Group Rules", 501, 502, 503, L"Vantrelix Auto-Group Rule",
                                     L"Group to use:", L"Group", &AppState::autoGroupRules};

constexpr wchar_t kPatternPrompt[] = L"URL pattern (substring match):";
constexpr wchar_t kSeparator[] = L"  \u2192  ";

const std::vector<AutoRule>& RulesOf(const RuleDialogKind& kind) { return g_app.*kind.rules; }
std::vector<AutoRule>& RulesToEdit(const RuleDialogKind& kind) { return EditCatalogue().*kind.rules; }

DialogTemplate BuildRuleDialog(const RuleDialogKind& kind) {
    DialogTemplate dialog(kStandardDialogStyle, kind.caption, {0, 0, 240, 140});
    dialog.AddItem(DialogItemClass::ListBox, kind.listId, {7, 7, 226, 95},
                   WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY);
    dialog.AddItem(DialogItemClass::Button, kind.addId, {7, 110, 60, 14}, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   L"Add...");
    dialog.AddItem(DialogItemClass::Button, kind.removeId, {72, 110, 60, 14},
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, L"Remove");
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {173, 110, 60, 14}, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   L"Close");
    return dialog;
}

std::wstring RuleLine(const AutoRule& rule) { return rule.pattern + kSeparator + rule.target; }

std::wstring LineAt(HWND list, LRESULT index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return L"";
    std::wstring line(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<size_t>(length));
    return line;
}

// The list box shows the rules as they are now, scrolled where it was, with
// the line `selected` (when it still stands) selected again.
void ShowRules(HWND list, const std::vector<AutoRule>& rules, const std::wstring* selected) {
    const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    LRESULT reselect = -1;
    for (const AutoRule& rule : rules) {
        const std::wstring line = RuleLine(rule);
        const LRESULT added = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        if (selected && reselect < 0 && line == *selected) reselect = added;
    }
    if (top > 0) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    if (reselect >= 0) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(reselect), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The rule a line of the list stands for: the rule at the line's own
// position when it still reads the same, else the first rule that does. The
// rules may have been replaced under the open dialog (the stored catalogue
// read late), so a position alone could name another rule.
std::vector<AutoRule>::iterator RuleOfLine(std::vector<AutoRule>& rules, size_t position, const std::wstring& line) {
    if (position < rules.size() && RuleLine(rules[position]) == line) return rules.begin() + position;
    return std::find_if(rules.begin(), rules.end(), [&](const AutoRule& rule) { return RuleLine(rule) == line; });
}

// The one rule dialog open now, if any.
HWND g_openRuleDialog = nullptr;

// A typed pattern or target with blanks at its ends loses them (no URL holds
// a blank); one left empty is refused, and none is ever cut to fit.
bool AcceptTyped(HWND dialog, const std::wstring& typed, const wchar_t* what, const RuleDialogKind& kind,
                 std::wstring& accepted) {
    const NameVerdict verdict = CheckTypedName(typed, accepted);
    if (verdict == NameVerdict::Accepted) return true;
    const std::wstring text = verdict == NameVerdict::Empty
                                  ? std::wstring(what) + L" cannot be empty."
                                  : std::wstring(what) + L" can have at most " + std::to_wstring(kMaxNameLength) +
                                        L" characters.";
    ShowMessageBox(dialog, text.c_str(), kind.promptCaption, MB_ICONWARNING);
    return false;
}

// Asks for the pattern, then the target; a cancelled or empty prompt, or a
// refused answer, adds nothing.
bool AskForRule(HWND dialog, const RuleDialogKind& kind, AutoRule& rule) {
    std::wstring typed;
    if (!ShowInputBox(dialog, kind.promptCaption, kPatternPrompt, typed, L"")) return false;
    if (!AcceptTyped(dialog, typed, L"URL pattern", kind, rule.pattern)) return false;
    typed.clear();
    if (!ShowInputBox(dialog, kind.promptCaption, kind.targetPrompt, typed, L"")) return false;
    const std::wstring what = std::wstring(kind.targetWord) + L" name";
    return AcceptTyped(dialog, typed, what.c_str(), kind, rule.target);
}

void OnAddRule(HWND dialog, const RuleDialogKind& kind) {
    AutoRule rule;
    if (!AskForRule(dialog, kind, rule)) return;
    std::vector<AutoRule>& rules = RulesToEdit(kind);
    rules.push_back(rule);
    HWND list = GetDlgItem(dialog, kind.listId);
    ShowRules(list, rules, nullptr);
    SendMessageW(list, LB_SETTOPINDEX, rules.size() - 1, 0);  // the new line in sight
    SaveCatalogue();
}

void OnRemoveRule(HWND dialog, const RuleDialogKind& kind) {
    HWND list = GetDlgItem(dialog, kind.listId);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return;
    const std::wstring line = LineAt(list, index);
    std::vector<AutoRule>& rules = RulesToEdit(kind);
    const auto rule = RuleOfLine(rules, static_cast<size_t>(index), line);
    // A line whose rule is gone removes nothing; the list catches up.
    const bool found = rule != rules.end();
    if (found) rules.erase(rule);
    ShowRules(list, rules, nullptr);
    if (found) SaveCatalogue();
}

INT_PTR OnRuleDialogInit(HWND dialog, LPARAM state) {
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    const RuleDialogKind& kind = *DialogStateOf<const RuleDialogKind>(dialog);
    ShowRules(GetDlgItem(dialog, kind.listId), RulesOf(kind), nullptr);
    g_openRuleDialog = dialog;
    return TRUE;
}

INT_PTR OnRuleDialogCommand(HWND dialog, WORD id) {
    const RuleDialogKind& kind = *DialogStateOf<const RuleDialogKind>(dialog);
    if (id == kind.addId) {
        OnAddRule(dialog, kind);
    } else if (id == kind.removeId) {
        OnRemoveRule(dialog, kind);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    } else {
        return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK RuleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnRuleDialogInit(dialog, lParam);
        case WM_COMMAND: return OnRuleDialogCommand(dialog, LOWORD(wParam));
        case WM_CTLCOLORLISTBOX: return DarkListBoxColor(reinterpret_cast<HDC>(wParam));
        case WM_DESTROY:
            if (g_openRuleDialog == dialog) g_openRuleDialog = nullptr;
            return FALSE;
        default: return FALSE;
    }
}

void ShowRuleDialog(HWND owner, const RuleDialogKind& kind) {
    const DialogTemplate dialog = BuildRuleDialog(kind);
    RunModalDialog(owner, dialog, RuleDialogProc, const_cast<RuleDialogKind*>(&kind));
}

}  // namespace

void ShowAutoTagRulesDialog(HWND owner) { ShowRuleDialog(owner, kTagRules); }
void ShowAutoGroupRulesDialog(HWND owner) { ShowRuleDialog(owner, kGroupRules); }

void ShowChangedRules() {
    HWND dialog = g_openRuleDialog;
    if (!dialog || !IsWindow(dialog)) return;
    const RuleDialogKind& kind = *DialogStateOf<const RuleDialogKind>(dialog);
    HWND list = GetDlgItem(dialog, kind.listId);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    const std::wstring selected = index >= 0 ? LineAt(list, index) : L"";
    ShowRules(list, RulesOf(kind), index >= 0 ? &selected : nullptr);
}
