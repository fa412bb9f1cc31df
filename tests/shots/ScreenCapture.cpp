/*
 * Saves what lies on the screen in a rectangle as a PNG file: SaveWindowArea reduces a window to
 * its screen rectangle, and SaveScreenArea copies those screen pixels into a bitmap and hands it
 * to the GDI+ PNG encoder that PngEncoder finds. GDI+ must already be started.
 */
#include "ScreenCapture.h"

#include <gdiplus.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The encoder list is one byte block holding the ImageCodecInfo array and the strings it points
// to, so the buffer is sized in bytes; returns false when there are no encoders or none has the
// PNG MIME type.
bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

}  // namespace

bool SaveWindowArea(HWND window, const std::wstring& path) {
    RECT r{};
    GetWindowRect(window, &r);
    return SaveScreenArea(r, path);
}

bool SaveScreenArea(const RECT& r, const std::wstring& path) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copied from the screen, not from the window, so anything covering the rectangle, such as a
    // menu, is in the image.
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // The bitmap is deselected before GDI+ wraps it and before it is deleted.
    SelectObject(memory, old);
    CLSID png;
    bool saved = false;
    if (PngEncoder(png)) {
        Gdiplus::Bitmap image(bitmap, nullptr);
        saved = image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    wprintf(L"%ls %ls\n", saved ? L"saved" : L"FAILED", path.c_str());
    return saved;
}
