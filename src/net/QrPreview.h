#pragma once
// The hover card's QR image: fetched from the QR service on a web worker the
// first time a card shows a URL, and posted to the main window as a
// QrPreviewJob with WM_QR_PREVIEW_READY.
#include <windows.h>

#include <string>

inline constexpr int kQrPreviewSide = 100;

// Queues the fetch of the URL's QR image unless one is on its way already;
// the result goes to `notify`. Does nothing when no QR service is set.
void RequestQrPreview(HWND notify, const std::wstring& url);

// Makes the hover card ask for its QR images here.
void InstallQrPreviewRequest();
