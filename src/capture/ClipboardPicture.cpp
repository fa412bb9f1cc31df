#include "capture/ClipboardPicture.h"

#include <memory>

#include "base/WorkerPayloads.h"
#include "capture/ClipboardCapture.h"
#include "net/QrPicture.h"
#include "net/QrService.h"
#include "net/WebWorkers.h"
#include "settings/Settings.h"

std::atomic<bool> g_qrReadInProgress{false};

namespace {

// Every kind of text a program puts beside a picture when it copies a
// spreadsheet range, a slide or part of a page: any of them means the
// picture is a view of private content, not a QR code copied alone.
bool ClipboardHoldsText() {
    for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
        if (IsClipboardFormatAvailable(format)) return true;
    for (const wchar_t* name : {L"HTML Format", L"Rich Text Format", L"Csv"}) {
        const UINT format = RegisterClipboardFormatW(name);
        if (format && IsClipboardFormatAvailable(format)) return true;
    }
    return false;
}

// The size is read from the bitmap's header, before any pixel is copied.
bool BitmapOfSaneSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) == 0) return false;
    return info.bmWidth > 0 && info.bmHeight > 0 && static_cast<UINT>(info.bmWidth) <= kMaxQrPictureSide &&
           static_cast<UINT>(info.bmHeight) <= kMaxQrPictureSide;
}

void ReadOnWorker(HWND window, std::wstring service, PictureBytes png) {
    QueueWebJob(WebJobPriority::Validation, [window, service = std::move(service), png = std::move(png)] {
        auto text = std::make_unique<std::wstring>(ReadQrCode(service, png));
        // Nothing decoded, or nobody left to file it: the read ends here.
        if (text->empty() || !PostWorkerPayload(window, WM_QR_TEXT, std::move(text))) g_qrReadInProgress = false;
    });
}

}  // namespace

CopiedPicture JudgeCopiedPicture() {
    if (!IsClipboardFormatAvailable(CF_BITMAP)) return CopiedPicture::NoPicture;
    if (!g_settings.readCopiedPictures || QrServiceAddress().empty()) return CopiedPicture::Off;
    if (ClipboardHoldsText()) return CopiedPicture::WithText;
    if (g_qrReadInProgress) return CopiedPicture::Busy;
    if (!BitmapOfSaneSize(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)))) return CopiedPicture::TooLarge;
    return CopiedPicture::Send;
}

bool StartCopiedPictureRead(HWND window) {
    HBITMAP handle = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    if (!handle) {
        CloseClipboard();
        return false;
    }
    // The copy takes the pixels; the clipboard's bitmap is not ours to keep.
    auto picture = std::make_unique<Gdiplus::Bitmap>(handle, nullptr);
    CloseClipboard();
    if (picture->GetLastStatus() != Gdiplus::Ok) return false;
    PictureBytes png = EncodePng(picture.get());
    picture.reset();
    if (png.empty() || png.size() > kMaxCopiedPictureBytes) return false;
    g_qrReadInProgress = true;
    ReadOnWorker(window, QrServiceAddress(), std::move(png));
    return true;
}

void OnQrTextArrived(LPARAM lParam) {
    // Any process can post this message: only a text our own worker
    // registered ends the read and is filed.
    std::unique_ptr<std::wstring> text = TakeWorkerPayload<std::wstring>(WM_QR_TEXT, lParam);
    if (!text) return;
    g_qrReadInProgress = false;
    FileQrText(*text);
}
