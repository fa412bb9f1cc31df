#include "capture/RuleDialogs.h"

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

std::vector<AutoRule>& RulesOf(const RuleDialogKind& kind) { return g_app.*kind.rules; }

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

void AddRuleLine(HWND list, const AutoRule& rule) {
    const std::wstring line = RuleLine(rule);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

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
    RulesOf(kind).push_back(rule);
    AddRuleLine(GetDlgItem(dialog, kind.listId), rule);
    SaveCatalogue();
}

void OnRemoveRule(HWND dialog, const RuleDialogKind& kind) {
    HWND list = GetDlgItem(dialog, kind.listId);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    std::vector<AutoRule>& rules = RulesOf(kind);
    if (index < 0 || static_cast<size_t>(index) >= rules.size()) return;
    rules.erase(rules.begin() + index);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SaveCatalogue();
}

INT_PTR OnRuleDialogInit(HWND dialog, LPARAM state) {
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    const RuleDialogKind& kind = *DialogStateOf<const RuleDialogKind>(dialog);
    HWND list = GetDlgItem(dialog, kind.listId);
    for (const AutoRule& rule : RulesOf(kind)) AddRuleLine(list, rule);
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

// The list takes the control colours in the dark theme, as the tag chooser's
// does, instead of staying a white block in a dark dialog.
INT_PTR OnRuleListColor(HDC dc) {
    if (!g_settings.darkMode) return FALSE;
    SetTextColor(dc, kDarkTextColor);
    SetBkColor(dc, kDarkControlColor);
    return reinterpret_cast<INT_PTR>(DarkControlBrush());
}

INT_PTR CALLBACK RuleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnRuleDialogInit(dialog, lParam);
        case WM_COMMAND: return OnRuleDialogCommand(dialog, LOWORD(wParam));
        case WM_CTLCOLORLISTBOX: return OnRuleListColor(reinterpret_cast<HDC>(wParam));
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
