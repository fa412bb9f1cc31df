// The CSV column chooser: a list of the eleven columns, each click toggling
// one, with the stored choice selected when it opens.
#include "formats/CsvExport.h"
#include "settings/Settings.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/ModalDialog.h"
#include "ui/ThemeBrushes.h"

namespace {

// Item id of the column list box inside this dialog.
constexpr WORD kColumnListId = 301;

// Works on a copy of the stored choice, so Cancel leaves the settings as they were.
struct CsvColumnsState {
    // One flag per column, indexed like the column headers.
    std::array<bool, kCsvColumnCount> chosen{};
};

DialogTemplate BuildCsvColumns() {
    DialogTemplate dialog(kStandardDialogStyle, L"Select CSV Columns", {0, 0, 170, 120});
    dialog.AddItem(
        DialogItemClass::ListBox, kColumnListId, {7, 7, 156, 82},
        WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS);
    dialog.AddItem(DialogItemClass::Button, IDOK, {30, 98, 45, 14}, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                   L"OK");
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {95, 98, 45, 14}, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   L"Cancel");
    return dialog;
}

// Entries are added in column order to a list that does not sort, so list index equals column
// index, which the OK handler relies on.
void FillColumnList(HWND list, const std::array<bool, kCsvColumnCount>& chosen) {
    for (int column = 0; column < kCsvColumnCount; ++column) {
        const LRESULT index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CsvColumnHeader(column)));
        // A negative index means the entry was not added, and then no selection is set.
        if (index >= 0 && chosen[column]) SendMessageW(list, LB_SETSEL, TRUE, index);
    }
    // Starts focus and scrolling at the first column whatever was selected.
    SendMessageW(list, LB_SETCARETINDEX, 0, FALSE);
    SendMessageW(list, LB_SETTOPINDEX, 0, 0);
}

INT_PTR OnCsvColumnsInit(HWND dialog, LPARAM state) {
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    FillColumnList(GetDlgItem(dialog, kColumnListId), DialogStateOf<CsvColumnsState>(dialog)->chosen);
    return TRUE;
}

// Only OK and Cancel are handled; list clicks are left to the multi-select list box itself.
INT_PTR OnCsvColumnsCommand(HWND dialog, WORD id) {
    switch (id) {
        case IDOK: {
            HWND list = GetDlgItem(dialog, kColumnListId);
            CsvColumnsState& state = *DialogStateOf<CsvColumnsState>(dialog);
            for (int column = 0; column < kCsvColumnCount; ++column)
                state.chosen[column] = SendMessageW(list, LB_GETSEL, column, 0) > 0;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
    }
}

INT_PTR CALLBACK CsvColumnsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnCsvColumnsInit(dialog, lParam);
        case WM_COMMAND: return OnCsvColumnsCommand(dialog, LOWORD(wParam));
        case WM_CTLCOLORLISTBOX: return DarkListBoxColor(reinterpret_cast<HDC>(wParam));
        default: return FALSE;
    }
}

}  // namespace

// Returns false on Cancel or on any result but OK. Only OK writes and saves the choice.
bool ChooseCsvColumns(HWND owner) {
    CsvColumnsState state;
    state.chosen = g_settings.csvColumns;
    if (RunModalDialog(owner, BuildCsvColumns(), CsvColumnsProc, &state) != IDOK) return false;
    g_settings.csvColumns = state.chosen;
    SaveSettings();
    return true;
}
