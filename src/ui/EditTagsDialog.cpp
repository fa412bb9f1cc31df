/*
 * Asks which tags of the shared vocabulary apply, through a modal dialog built in memory with one
 * multi-selection list and OK and Cancel buttons. ShowEditTagsDialog copies the current tags into
 * an EditTagsState and passes its address to RunModalDialog. The init step fills the list from
 * g_app.tagNames and selects the current tags. OK reads the selected items back into the state and
 * Cancel empties it, so a cancelled dialog yields an empty result and false.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "model/AppState.h"
#include "settings/Settings.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/ModalDialog.h"
#include "ui/StandardDialogs.h"
#include "ui/ThemeBrushes.h"

namespace {

// The list's control ID, used by the template and by every GetDlgItem lookup below, so these must
// agree.
constexpr WORD kTagListId = 301;
constexpr wchar_t kCaption[] = L"Vantrelix Edit Tags";

// Carries data between ShowEditTagsDialog and the dialog procedure: current is the input
// selection, and checked is the output, which only OK fills.
struct EditTagsState {
    std::vector<std::wstring> current;
    std::vector<std::wstring> checked;
};

// LBS_MULTIPLESEL: each click toggles a tag, so the selection is the set of
// checked tags.
DialogTemplate BuildEditTags() {
    DialogTemplate dialog(kStandardDialogStyle, kCaption, {0, 0, 170, 96});
    dialog.AddItem(
        DialogItemClass::ListBox, kTagListId, {7, 7, 156, 60},
        WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS);
    dialog.AddItem(DialogItemClass::Button, IDOK, {30, 74, 45, 14},
                   WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK");
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {95, 74, 45, 14},
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, L"Cancel");
    return dialog;
}

// Tags of the current list that the vocabulary does not hold have no item
// to check, and are dropped.
void FillTagList(HWND list, const std::vector<std::wstring>& current) {
    for (const std::wstring& tag : g_app.tagNames) {
        // The style has no LBS_SORT, so each tag is appended and the list keeps the vocabulary's
        // order; a negative reply is an error, and that tag is skipped.
        const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tag.c_str()));
        if (index < 0) continue;
        // Matching is exact and case-sensitive, and each tag scans the whole current list.
        if (std::find(current.begin(), current.end(), tag) != current.end())
            SendMessageW(list, LB_SETSEL, TRUE, index);
    }
    // Checking a tag scrolls the list to it; the list opens at its top.
    SendMessageW(list, LB_SETCARETINDEX, 0, FALSE);
    SendMessageW(list, LB_SETTOPINDEX, 0, 0);
}

// Each item's length is asked first, so a tag of any length is read whole.
std::wstring ItemText(HWND list, int index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    // Zero, or LB_ERR for a bad index, gives an empty text.
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT read = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // Keeps only the units actually copied, never more than the length asked for; an error reply
    // gives an empty text.
    text.resize(read > 0 ? std::min(static_cast<size_t>(read), static_cast<size_t>(length)) : 0);
    return text;
}

std::vector<std::wstring> CheckedTags(HWND list) {
    std::vector<std::wstring> tags;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // An LB_ERR count of -1 runs no iteration; selected tags come out in list order.
    for (int i = 0; i < count; ++i)
        if (SendMessageW(list, LB_GETSEL, i, 0) > 0) tags.push_back(ItemText(list, i));
    return tags;
}

INT_PTR OnEditTagsInit(HWND dialog, LPARAM state) {
    // The state pointer arrives as the WM_INITDIALOG parameter and is kept here, before
    // DialogStateOf reads it on the fill line.
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    FillTagList(GetDlgItem(dialog, kTagListId), DialogStateOf<EditTagsState>(dialog)->current);
    return TRUE;
}

INT_PTR OnEditTagsCommand(HWND dialog, WORD id) {
    EditTagsState& tags = *DialogStateOf<EditTagsState>(dialog);
    switch (id) {
        case IDOK:
            tags.checked = CheckedTags(GetDlgItem(dialog, kTagListId));
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            // A cancel leaves no selection, which ShowEditTagsDialog then passes on as an empty
            // result.
            tags.checked.clear();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        // Other commands, such as the list's notifications enabled by LBS_NOTIFY, are left to
        // default handling.
        default: return FALSE;
    }
}

INT_PTR CALLBACK EditTagsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Colour messages are answered first: a non-null brush becomes the message result, and
    // otherwise the switch below decides.
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnEditTagsInit(dialog, lParam);
        case WM_COMMAND: return OnEditTagsCommand(dialog, LOWORD(wParam));
        case WM_CTLCOLORLISTBOX: return DarkListBoxColor(reinterpret_cast<HDC>(wParam));
        default: return FALSE;
    }
}

}  // namespace

bool ShowEditTagsDialog(HWND owner, const std::vector<std::wstring>& current,
                        std::vector<std::wstring>& result) {
    // `current` and `result` may be the same list: it is copied first.
    EditTagsState state;
    // The input is copied before result is cleared, so it survives when both parameters name the
    // same vector.
    state.current = current;
    result.clear();
    const DialogTemplate dialog = BuildEditTags();
    const bool chosen = RunModalDialog(owner, dialog, EditTagsProc, &state) == IDOK;
    // After Cancel, checked is empty, so result is empty too; only the returned bool tells OK from
    // Cancel.
    result = std::move(state.checked);
    return chosen;
}
