#pragma once
// The dialog that shows a QR code, with "Save PNG...", "Copy" and "Close".
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>

inline constexpr wchar_t kQrDialogCaption[] = L"Vantrelix QR Code";
inline constexpr WORD IDC_QR_SAVE_PNG = 701;
inline constexpr WORD IDC_QR_COPY = 702;

// Shows the picture until the user closes the dialog; returns IDCANCEL then.
INT_PTR ShowQrDialog(HWND owner, Gdiplus::Bitmap& picture);

// The dialog's client area: the theme's background, and the picture centred
// at the top on a white margin.
void PaintQrDialog(HDC dc, const RECT& client, Gdiplus::Bitmap* picture);

// The picture as a PNG file, re-encoded by GDI+; false when it cannot be
// written.
bool SaveQrPng(Gdiplus::Bitmap& picture, const std::wstring& path);

// Puts the picture on the clipboard as CF_BITMAP, on an opaque white
// background; false when it could not be made or the clipboard was busy.
bool CopyQrPicture(HWND owner, Gdiplus::Bitmap& picture);
