#pragma once
// Drawing the preview card, apart from its window so that a test can paint
// it into a bitmap of its own.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>

// The cached QR image of the URL; null when there is none.
Gdiplus::Bitmap* QrPreviewOf(const std::wstring& url);

// The whole card into `client`: frame, then (for a URL and a row) favicon,
// title, host, group, address, tag chips, stamps, open count, reminder, pin
// badge and the QR image.
void PaintHoverCard(HDC dc, const RECT& client, const std::wstring& url, int row);

// The host of an address: after the first "://" up to the next ":" or "/".
std::wstring HostOfUrl(const std::wstring& url);
