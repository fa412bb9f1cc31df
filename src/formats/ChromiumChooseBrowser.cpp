// The browser chooser of the Chromium import: a list of the browsers whose
// bookmark file was found, the first one selected.
#include <vector>

#include "formats/ChromiumImport.h"
#include "settings/Settings.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/ModalDialog.h"
#include "ui/ThemeBrushes.h"

namespace {

constexpr WORD kPromptId = 300;
constexpr WORD kBrowserListId = 301;

struct ChooseBrowserState {
    const std::vector<std::wstring>* browsers;
    int chosen = -1;  // kept here, not in the dialog's result, which a failure can also give
};

DialogTemplate BuildChooseBrowser() {
    DialogTemplate dialog(kStandardDialogStyle, kChooseBrowserCaption, {0, 0, 180, 110});
    dialog.AddItem(DialogItemClass::Static, kPromptId, {7, 7, 166, 10}, WS_VISIBLE | SS_LEFT,
                   L"Select browser to import from:");
    dialog.AddItem(DialogItemClass::ListBox, kBrowserListId, {7, 20, 166, 56},
                   WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS);
    dialog.AddItem(DialogItemClass::Button, IDOK, {35, 84, 45, 14},
                   WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK");
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {100, 84, 45, 14},
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, L"Cancel");
    return dialog;
}

// The result is the selected index, or -1 when nothing is selected.
void EndWithSelection(HWND dialog) {
    const LRESULT selected = SendDlgItemMessageW(dialog, kBrowserListId, LB_GETCURSEL, 0, 0);
    DialogStateOf<ChooseBrowserState>(dialog)->chosen = selected == LB_ERR ? -1 : static_cast<int>(selected);
    EndDialog(dialog, IDOK);
}

INT_PTR OnChooseBrowserInit(HWND dialog, LPARAM state) {
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    HWND list = GetDlgItem(dialog, kBrowserListId);
    for (const std::wstring& name : *DialogStateOf<ChooseBrowserState>(dialog)->browsers)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    return TRUE;
}

INT_PTR OnChooseBrowserCommand(HWND dialog, WORD id, WORD code) {
    switch (id) {
        case IDOK:
            EndWithSelection(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kBrowserListId:
            // A double click lands on an entry and selects it first, so the
            // selection is the entry clicked.
            if (code != LBN_DBLCLK) return FALSE;
            EndWithSelection(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK ChooseBrowserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG:
            return OnChooseBrowserInit(dialog, lParam);
        case WM_COMMAND:
            return OnChooseBrowserCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        case WM_CTLCOLORLISTBOX:
            return DarkListBoxColor(reinterpret_cast<HDC>(wParam));
        default:
            return FALSE;
    }
}

}  // namespace

int ChooseBrowser(HWND owner, const std::vector<std::wstring>& browsers) {
    ChooseBrowserState state{&browsers};
    if (RunModalDialog(owner, BuildChooseBrowser(), ChooseBrowserProc, &state) != IDOK) return -1;
    return state.chosen >= 0 && static_cast<size_t>(state.chosen) < browsers.size() ? state.chosen : -1;
}
