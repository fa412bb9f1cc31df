/*
 * Turns QR commands into network round trips and catalogue changes. GenerateQrCode fetches a QR
 * picture of the URL from the configured service, decodes it and shows it in the QR dialog. The
 * import path loads a picture file, shrinks it, encodes it as PNG and sends it to the service for
 * reading, then hands the decoded text to AddUrlFromQrText. That function files the normalised
 * address into the group the auto-group rules pick, applies the tag rules, refreshes the views and
 * saves. Each failing step shows a warning and stops the command there.
 */
#include "net/QrCommands.h"

#include "capture/AutoRules.h"
#include "capture/UrlExtraction.h"
#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "net/QrDialog.h"
#include "net/QrPicture.h"
#include "net/QrService.h"
#include "storage/Database.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

// The wait cursor while the GUI thread waits for the service.
class WaitCursor {
   public:
    // SetCursor returns the cursor it replaces, and the destructor puts that one back, so the wait
    // cursor lasts exactly as long as the object's scope; copying is deleted so the restore
    // happens once.
    WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

   private:
    HCURSOR previous_;
};

// The side in pixels asked of the service; the dialog draws the picture at its own pixel size.
constexpr int kQrDialogPictureSide = 256;

bool LooksLikeAddress(const std::wstring& text) {
    for (const wchar_t* prefix : {L"http://", L"https://", L"ftp://"})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

void Warn(HWND owner, const wchar_t* text) { ShowMessageBox(owner, text, L"Vantrelix", MB_ICONWARNING); }

}  // namespace

void GenerateQrCode(HWND owner, const std::wstring& url) {
    if (url.empty()) return;
    PictureBytes bytes;
    {
        WaitCursor wait;
        // The inner block ends the wait cursor before any message box appears.
        bytes = FetchQrPicture(QrServiceAddress(), url, kQrDialogPictureSide);
    }
    // Empty bytes stand for every way the fetch can fail.
    if (bytes.empty()) {
        Warn(owner, L"Failed to generate QR code.\nPlease check your internet connection.");
        return;
    }
    std::unique_ptr<Gdiplus::Bitmap> picture = DecodePicture(bytes);
    if (!picture) {
        Warn(owner, L"Failed to decode QR code image.");
        return;
    }
    ShowQrDialog(owner, *picture);
}

void ImportQrImage(HWND owner) {
    FileDialogRequest request;
    request.title = L"Vantrelix Import URL from QR Image";
    request.filters = {{L"Image Files (*.png;*.jpg;*.jpeg;*.bmp;*.gif)", L"*.png;*.jpg;*.jpeg;*.bmp;*.gif"},
                       AllFilesFilter()};
    if (std::optional<std::wstring> path = AskOpenFilePath(owner, request)) ImportQrImageFile(owner, *path);
}

void ImportQrImageFile(HWND owner, const std::wstring& path) {
    std::unique_ptr<Gdiplus::Bitmap> loaded = LoadPictureFile(path);
    if (!loaded) {
        Warn(owner, L"Failed to load image file.");
        return;
    }
    // A photo of a poster or a scan can be far larger than any QR code needs;
    // what is sent is scaled down to a size the service reads quickly.
    std::unique_ptr<Gdiplus::Bitmap> picture = FitPicture(std::move(loaded), kMaxQrPictureSide);
    // When FitPicture fails it returns null, and EncodePng of null yields empty bytes, so that
    // failure also ends in the "process" warning.
    const PictureBytes png = EncodePng(picture.get());
    // The bitmap is freed before the blocking service call; only the PNG bytes are needed from
    // here on.
    picture.reset();
    if (png.empty()) {
        Warn(owner, L"Failed to process image file.");
        return;
    }
    std::wstring text;
    {
        WaitCursor wait;
        text = ReadQrCode(QrServiceAddress(), png);
    }
    if (text.empty()) {
        Warn(owner, L"No QR code found in the image.\nPlease check your internet connection.");
        return;
    }
    AddUrlFromQrText(owner, text);
}

void AddUrlFromQrText(HWND owner, const std::wstring& text) {
    if (text.empty()) return;
    // The question, the duplicate check and the filing all use the normalised text, not the raw
    // decoded one.
    const std::wstring url = NormaliseUrl(text);
    if (!LooksLikeAddress(url)) {
        const std::wstring question =
            L"QR code decoded:\n\n" + url + L"\n\nThis doesn't look like a URL. Add it anyway?";
        if (ShowMessageBox(owner, question.c_str(), L"Vantrelix QR Code", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    // The duplicate check comes after the question, so a duplicate that does not look like an
    // address is asked about first and then reported.
    if (g_app.allUrls.count(url)) {
        ShowMessageBox(owner, L"This URL already exists in the list.", L"Vantrelix", MB_ICONINFORMATION);
        return;
    }
    // A false result ends the command with nothing notified or saved.
    if (!AddUrlToGroup(ApplyAutoGroupRules(url), url)) return;
    ApplyAutoTagRules(url);
    // Views are told only after both rule passes, so they see the final groups and tags.
    NotifyTagsChanged();
    NotifyGroupsChanged();
    NotifyRowsAndColumnsChanged();
    SaveCatalogue();
    const std::wstring done = L"URL imported from QR code:\n" + url;
    ShowMessageBox(owner, done.c_str(), L"Vantrelix", MB_ICONINFORMATION);
}
