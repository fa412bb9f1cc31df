/*
 * Asks the update endpoint for its newest version and offers a newer one than kOwnVersion in a
 * dialog built in memory. There are two paths. CheckForUpdatesNow asks on the GUI thread under a
 * wait cursor and reports every outcome in a message box. CheckForUpdatesAtStartup asks on a web
 * worker, stays silent unless a newer version exists, and posts the offer as WM_UPDATE_FOUND;
 * OnUpdateFound takes it and shows the dialog. Both paths parse the reply with ReadUpdateReply and
 * compare versions with IsNewerVersion.
 */
#include "net/UpdateCheck.h"

#include <cwchar>
#include <memory>

#include "base/FixedText.h"
#include "base/WorkerPayloads.h"
#include "net/HttpClient.h"
#include "net/QrService.h"
#include "net/WebWorkers.h"
#include "settings/Settings.h"
#include "ui/DarkTheme.h"
#include "ui/DialogTemplate.h"
#include "ui/ModalDialog.h"
#include "ui/StandardDialogs.h"
#include "ui/WebLink.h"

namespace {

constexpr wchar_t kOwnVersion[] = L"1.3.5";
// The length UpdateMessage cuts its whole sentence to.
constexpr size_t kMessageRoom = 511;
// Room for a version text in the message: a real one is "12.34.56".
constexpr size_t kVersionRoom = 64;

DialogTemplate BuildUpdateDialog() {
    // Each button starts 5 units after the previous one ends (7+63=70 → 75, 75+70=145 → 150,
    // 150+63=213 → 218). The last one ends at 273, the same right edge as the message's 7+266.
    DialogTemplate dialog(kStandardDialogStyle, kUpdateCaption, {0, 0, 280, 62});
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    // The message text is set by this id when the dialog opens. SS_NOPREFIX shows an "&" in a
    // version from the network as itself.
    dialog.AddItem(DialogItemClass::Static, 0xFFFF, {7, 7, 266, 20}, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    dialog.AddItem(DialogItemClass::Button, IDC_UPDATE_SETUP, {7, 40, 63, 14}, button | BS_DEFPUSHBUTTON,
                   L"Download Setup");
    dialog.AddItem(DialogItemClass::Button, IDC_UPDATE_PORTABLE, {75, 40, 70, 14}, button | BS_PUSHBUTTON,
                   L"Download Portable");
    dialog.AddItem(DialogItemClass::Button, IDC_UPDATE_CHANGELOG, {150, 40, 63, 14}, button | BS_PUSHBUTTON,
                   L"View Changelog");
    dialog.AddItem(DialogItemClass::Button, IDCANCEL, {218, 40, 55, 14}, button | BS_PUSHBUTTON, L"Skip");
    return dialog;
}

INT_PTR OnUpdateInit(HWND dialog, LPARAM state) {
    // The offer passed as lParam is kept first, so that the DialogStateOf lookup below can find
    // it.
    KeepDialogState(dialog, state);
    UseGuiFont(dialog);
    ApplyDarkDialog(dialog);
    const UpdateOffer& offer = *DialogStateOf<UpdateOffer>(dialog);
    SetDlgItemTextW(dialog, 0xFFFF, UpdateMessage(offer.version).c_str());
    // TRUE lets the dialog manager give focus to the default button.
    return TRUE;
}

// A link the reply lacks leaves its button closing the dialog only. Only web
// addresses are opened: the reply comes from the network.
void OpenAndClose(HWND dialog, WORD id, const std::wstring& link) {
    if (!link.empty()) OpenWebAddress(dialog, link);
    EndDialog(dialog, id);
}

INT_PTR OnUpdateCommand(HWND dialog, WORD id) {
    const UpdateOffer& offer = *DialogStateOf<UpdateOffer>(dialog);
    switch (id) {
        case IDC_UPDATE_SETUP: OpenAndClose(dialog, id, offer.setupUrl); return TRUE;
        case IDC_UPDATE_PORTABLE: OpenAndClose(dialog, id, offer.portableUrl); return TRUE;
        case IDC_UPDATE_CHANGELOG: OpenAndClose(dialog, id, offer.changelogUrl); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
    }
}

INT_PTR CALLBACK UpdateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Colour messages get the dark brush before any other handling.
    if (HBRUSH brush = DarkDialogColor(message, reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<INT_PTR>(brush);
    switch (message) {
        case WM_INITDIALOG: return OnUpdateInit(dialog, lParam);
        case WM_COMMAND: return OnUpdateCommand(dialog, LOWORD(wParam));
        default: return FALSE;
    }
}

void Tell(HWND owner, const std::wstring& text, UINT icon) {
    ShowMessageBox(owner, text.c_str(), kUpdateCaption, icon);
}

}  // namespace

VersionNumber ParseVersion(const std::wstring& text) {
    VersionNumber v;
    // Fields that do not parse stay 0: "1.3" gives patch 0, and "v1.3.5" gives 0.0.0.
    swscanf(text.c_str(), L"%d.%d.%d", &v.major, &v.minor, &v.patch);
    return v;
}

// Compared as numbers, field by field: "1.10.0" against "1.3.5" is newer because 10 > 3. Equal
// versions are not newer.
bool IsNewerVersion(const std::wstring& remote, const std::wstring& current) {
    const VersionNumber r = ParseVersion(remote), c = ParseVersion(current);
    if (r.major != c.major) return r.major > c.major;
    if (r.minor != c.minor) return r.minor > c.minor;
    return r.patch > c.patch;
}

UpdateOffer ReadUpdateReply(const HttpBytes& reply) {
    UpdateOffer offer;
    offer.version = JsonPickString(reply, "version");
    // Links that are absent come back empty, and their buttons then only close the dialog.
    offer.setupUrl = UnescapeSlashes(JsonPickString(reply, "download_setup"));
    offer.portableUrl = UnescapeSlashes(JsonPickString(reply, "download_portable"));
    offer.changelogUrl = UnescapeSlashes(JsonPickString(reply, "changelog"));
    return offer;
}

std::wstring UpdateRequestUrl(const std::wstring& setting) {
    const std::wstring service = ServiceAddress(setting);
    return service.empty() ? std::wstring() : service + L"/v/Vantrelix";
}

std::wstring UpdateMessage(const std::wstring& remoteVersion) {
    // The version is cut to kVersionRoom first, so a huge version from the network cannot push the
    // rest of the sentence out of the final cut.
    const std::wstring version = ShortenForDisplay(remoteVersion, kVersionRoom, 1);
    std::wstring text = L"Vantrelix latest version " + version + L" is available! (current " + kOwnVersion +
                        L") Please update!";
    return ShortenText(text, kMessageRoom);
}

INT_PTR ShowUpdateDialog(HWND owner, const UpdateOffer& offer) {
    // The copy lives in this frame for the whole modal run and is the dialog's state.
    UpdateOffer own = offer;
    return RunModalDialog(owner, BuildUpdateDialog(), UpdateDialogProc, &own);
}

void CheckForUpdatesNow(HWND owner) {
    const std::wstring request = UpdateRequestUrl(g_settings.updateService);
    if (request.empty()) {
        Tell(owner,
             L"No update address is set.\nAn address can be given as UpdateService in the [Services] section "
             L"of Vantrelix.ini.",
             MB_ICONINFORMATION);
        return;
    }
    HttpBytes reply;
    {
        // The GUI thread blocks inside HttpGet, so the wait cursor shows why; the previous cursor
        // comes back afterwards.
        HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        reply = HttpGet(request, kUpdateReplyByteLimit);
        SetCursor(previous);
    }
    // An empty reply is taken as a failed request.
    if (reply.empty()) {
        Tell(owner, L"Could not check for updates.\nPlease check your internet connection.", MB_ICONWARNING);
        return;
    }
    const UpdateOffer offer = ReadUpdateReply(reply);
    if (offer.version.empty()) {
        Tell(owner, L"Could not read version information from server.", MB_ICONWARNING);
        return;
    }
    // Equal and older versions both count as up to date.
    if (!IsNewerVersion(offer.version, kOwnVersion)) {
        Tell(owner, std::wstring(L"You are already on the latest version (") + kOwnVersion + L").",
             MB_ICONINFORMATION);
        return;
    }
    ShowUpdateDialog(owner, offer);
}

void CheckForUpdatesAtStartup(HWND window) {
    const std::wstring request = UpdateRequestUrl(g_settings.updateService);
    if (request.empty()) return;
    // The window and address are captured by value, so the worker never reads the settings itself.
    QueueWebJob(WebJobPriority::Favicon, [window, request] {
        const HttpBytes reply = HttpGet(request, kUpdateReplyByteLimit);
        if (reply.empty()) return;
        auto offer = std::make_unique<UpdateOffer>(ReadUpdateReply(reply));
        // Every failure ends quietly: nothing is posted.
        if (offer->version.empty() || !IsNewerVersion(offer->version, kOwnVersion)) return;
        // The offer's ownership travels with the message; OnUpdateFound takes it back.
        PostWorkerPayload(window, WM_UPDATE_FOUND, std::move(offer));
    });
}

bool StartUpdateCheckIfWanted(HWND window) {
    if (!g_settings.checkForUpdates || UpdateRequestUrl(g_settings.updateService).empty()) return false;
    CheckForUpdatesAtStartup(window);
    return true;
}

void OnUpdateFound(HWND window, LPARAM lParam) {
    // When no payload comes back, no dialog is shown.
    if (std::unique_ptr<UpdateOffer> offer = TakeWorkerPayload<UpdateOffer>(WM_UPDATE_FOUND, lParam))
        ShowUpdateDialog(window, *offer);
}
