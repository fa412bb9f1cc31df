#pragma once
// Copied pictures: a QR code on a picture that is copied alone (no text
// beside it) is read by the QR service on a web worker, and its text comes
// back to the main window as WM_QR_TEXT.
#include <windows.h>

#include <atomic>
#include <string>

inline constexpr UINT WM_QR_TEXT = WM_USER + 3;

// True from the moment a picture is handed to a worker until its text has
// been handled (or the worker found none). Written by the GUI thread when it
// starts a read and by whichever side ends it.
extern std::atomic<bool> g_qrReadInProgress;

// The largest PNG of a copied picture that is uploaded.
inline constexpr size_t kMaxCopiedPictureBytes = 4 * 1024 * 1024;

enum class CopiedPicture {
    Send,       // a picture alone, of a sane size
    NoPicture,  // nothing to read
    WithText,   // text came with it (a spreadsheet range, a slide): private
    TooLarge,   // larger than kMaxQrPictureSide on a side
    Off,        // reading copied pictures is turned off, or no QR service is set
    Busy,       // a read is in progress
};

// What capture does with the clipboard's picture; the clipboard is open.
CopiedPicture JudgeCopiedPicture();

// Takes the clipboard's picture, closes the clipboard, and starts reading it
// on a web worker that reports to `window`. The clipboard is open on entry
// and closed on return. False when no read was started.
bool StartCopiedPictureRead(HWND window);

// The GUI thread's side of WM_QR_TEXT: the read has ended; the text our
// worker decoded is filed as capture files it.
void OnQrTextArrived(LPARAM lParam);
