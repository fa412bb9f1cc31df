/*
 * Shows a QR picture in a modal dialog built from an in-memory template with three buttons. The
 * caller's bitmap goes in as the dialog's state: it is kept at WM_INITDIALOG and fetched again
 * with DialogStateOf by the paint and command handlers. The picture is borrowed, not owned;
 * because the dialog is modal, the caller's reference outlives it. PaintQrDialog draws both
 * WM_PAINT and WM_PRINTCLIENT, and the dark-theme colour hook is consulted before any other
 * message.
 */
#include "net/QrDialog.h"

#include "net/QrPicture.h"
#include "settings/Settings.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialogs.h"
#include "ui/ModalDialog.h"
#include "ui/StandardDialogs.h"
#include "ui/ThemeBrushes.h"

namespace {

DialogTemplate BuildQrDialog() {
    // Sizes are in dialog units: a 196 by 200 box with the buttons in a row along its bottom edge.
    DialogTemplate dialog(kStandardDialogStyle, kQrDialogCaption, {0, 0, 196, 200});
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    dialog.AddItem(DialogItemClass::Button, IDC_QR_SAVE_PNG, {10, 180, 52, 14}, button | BS_PUSHBUTTON,
                   L"Save PNG...");
    dialog.AddItem(DialogItemClass::Button, IDC_QR_COPY, {72, 180, 52, 14}, button | BS_PUSHBUTTON, L"Copy");
    // Close carries IDCANCEL, so Esc, the close box and the button all end the dialog through the
    // same case.
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {134, 180, 52, 14}, button | BS_DEFPUSHBUTTON, L"Close");
    return dialog;
}

void OnQrPaint(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    RECT client;
    GetClientRect(dialog, &client);
    // The state is null until WM_INITDIALOG has stored it; PaintQrDialog then draws only the
    // background.
    PaintQrDialog(dc, client, DialogStateOf<Gdiplus::Bitmap>(dialog));
    EndPaint(dialog, &ps);
}

// The same painting, drawn into the DC the message supplies instead of one from BeginPaint.
void OnQrPrintClient(HWND dialog, HDC dc) {
    RECT client;
    GetClientRect(dialog, &client);
    PaintQrDialog(dc, client, DialogStateOf<Gdiplus::Bitmap>(dialog));
}

void OnSavePng(HWND dialog, Gdiplus::Bitmap& picture) {
    FileDialogRequest request;
    request.title = L"Vantrelix Save QR Code";
    request.filters = {{L"PNG Files (*.png)", L"*.png"}, AllFilesFilter()};
    request.defaultExtension = L"png";
    const std::optional<std::wstring> path = AskSaveFilePath(dialog, request);
    if (!path) return;
    if (SaveQrPng(picture, *path))
        ShowMessageBox(dialog, L"QR code saved.", L"Vantrelix", MB_ICONINFORMATION);
    else
        ShowMessageBox(dialog, L"Failed to save QR code.", L"Vantrelix", MB_ICONWARNING);
}

INT_PTR OnQrCommand(HWND dialog, WORD id) {
    // A null picture makes Save and Copy do nothing but still report the command as handled.
    Gdiplus::Bitmap* picture = DialogStateOf<Gdiplus::Bitmap>(dialog);
    switch (id) {
        case IDC_QR_SAVE_PNG:
            if (picture) OnSavePng(dialog, *picture);
            return TRUE;
        case IDC_QR_COPY:
            if (picture) CopyQrPicture(dialog, *picture);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        // FALSE leaves every other command to the dialog manager.
        default: return FALSE;
    }
}

INT_PTR OnQrInit(HWND dialog, LPARAM state) {
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    return TRUE;
}

INT_PTR CALLBACK QrDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A non-null brush answers a colour message at once; every other message falls through to the
    // switch.
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnQrInit(dialog, lParam);
        case WM_PAINT: OnQrPaint(dialog); return TRUE;
        case WM_PRINTCLIENT: OnQrPrintClient(dialog, reinterpret_cast<HDC>(wParam)); return TRUE;
        case WM_COMMAND: return OnQrCommand(dialog, LOWORD(wParam));
        default: return FALSE;
    }
}

}  // namespace

// The code sits centred at the top on a white margin of 4 pixels: a QR
// reader needs light around the code, also in the dark theme.
void PaintQrDialog(HDC dc, const RECT& client, Gdiplus::Bitmap* picture) {
    FillRect(dc, &client, g_settings.darkMode ? DarkWindowBrush() : GetSysColorBrush(COLOR_BTNFACE));
    if (!picture) return;
    const INT w = static_cast<INT>(picture->GetWidth()), h = static_cast<INT>(picture->GetHeight());
    // GetClientRect gives a left edge of 0, so x centres the picture; with client.right 400 and w
    // 256, x is 72.
    const INT x = (client.right - w) / 2;
    // With x 72 and h 256, the margin spans 68..332 by 4..268 while the picture spans 72..328 by
    // 8..264, leaving 4 white pixels on every side.
    RECT margin{x - 4, 4, x + w + 4, h + 12};
    FillRect(dc, &margin, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Gdiplus::Graphics graphics(dc);
    // Passing w and h draws the picture at its pixel size rather than at a size scaled by its
    // stored DPI.
    graphics.DrawImage(picture, x, 8, w, h);
}

INT_PTR ShowQrDialog(HWND owner, Gdiplus::Bitmap& picture) {
    // The picture's address becomes the dialog's state.
    return RunModalDialog(owner, BuildQrDialog(), QrDialogProc, &picture);
}

bool SaveQrPng(Gdiplus::Bitmap& picture, const std::wstring& path) {
    const CLSID png = FindPngEncoder();
    return picture.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool CopyQrPicture(HWND owner, Gdiplus::Bitmap& picture) {
    HBITMAP handle = nullptr;
    // Transparent pixels are composited onto opaque white in the HBITMAP.
    if (picture.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &handle) != Gdiplus::Ok || !handle) return false;
    if (!OpenClipboard(owner)) {
        DeleteObject(handle);
        return false;
    }
    // EmptyClipboard makes this window the clipboard owner and drops the previous contents.
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_BITMAP, handle) != nullptr;
    CloseClipboard();
    if (!placed) DeleteObject(handle);  // otherwise the clipboard owns it
    return placed;
}
