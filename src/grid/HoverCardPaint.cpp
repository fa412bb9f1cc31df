/*
 * Paints the preview card into any device context. The frame is always filled and outlined first.
 * The content is drawn only for a non-empty URL and a non-negative row, laid out top to bottom in
 * fixed pixel rectangles. Each optional line reads one of the app's per-URL maps and is skipped
 * when its entry is missing or empty, and the running y moves down only for lines that are drawn.
 * A cached QR image narrows the text column to make room for the image at the right.
 */
#include "grid/HoverCardPaint.h"

#include <commctrl.h>

#include <algorithm>

#include "grid/Columns.h"
#include "grid/GridInternal.h"
#include "grid/GridState.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "settings/Settings.h"
#include "ui/FaviconImages.h"
#include "ui/GdiGuards.h"

namespace {

// Each line is vertically centred in its rectangle, shows & literally instead of as a mnemonic,
// and ends in an ellipsis instead of wrapping.
constexpr UINT kLineFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

struct CardColors {
    COLORREF background, border, title, text;
};

// The title colour is the darkest entry in light mode and the brightest in dark mode, so titles
// stand out from the other text in both.
CardColors ColorsFor(bool dark) {
    if (dark) return {RGB(0x28, 0x28, 0x2C), RGB(0x50, 0x50, 0x5A), RGB(0xDC, 0xDC, 0xDC), RGB(0x96, 0xA0, 0xA0)};
    return {RGB(0xFF, 0xFF, 0xFF), RGB(0xB4, 0xB4, 0xB4), RGB(0x1E, 0x1E, 0x1E), RGB(0x64, 0x64, 0x64)};
}

// The default GUI font's face at another height and weight.
HFONT CardFont(int height, int weight) {
    // Only the height and weight of the stock font are replaced; a negative height such as -14
    // asks for a character height in logical units. The caller owns the returned font.
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = height;
    font.lfWeight = weight;
    return CreateFontIndirectW(&font);
}

// Empty text or a zero-width rectangle draws nothing, and at most kGridTextCap characters are
// passed to DrawTextW.
void Line(HDC dc, const std::wstring& text, RECT rect, COLORREF color) {
    if (text.empty() || rect.right <= rect.left) return;
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(std::min<size_t>(text.size(), kGridTextCap)), &rect, kLineFlags);
}

// Returns a pointer into the map or null; the pointer is only good while the map is unchanged.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, const std::wstring& url) {
    auto it = map.find(url);
    return it == map.end() ? nullptr : &it->second;
}

// The white square spans 187 to 293 and 7 to 113, a 3-pixel margin around the 100x100 image at
// (190,10). Its right edge stays inside the 300-wide card.
void PaintQrImage(HDC dc, Gdiplus::Bitmap* qr) {
    RECT white{187, 7, 293, 113};
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.DrawImage(qr, 190, 10, 100, 100);
}

// Chips end at the text column's edge; none is drawn narrower than 10.
int PaintTagChips(HDC dc, const std::vector<std::wstring>& tags, int textWidth, int y) {
    int x = 10;
    for (const std::wstring& tag : tags) {
        if (x >= textWidth + 2) break;
        int width = TextWidth(dc, tag) + 10;
        // With no QR image textWidth is 280, so a chip's right edge is clamped to 290, the text
        // column's end. A chip left with less than 10 pixels ends the row.
        width = std::min(width, textWidth + 10 - x);
        if (width < 10) break;
        const RECT chip{x, y, x + width, y + 16};
        FilledRoundRect(dc, chip, NameColor(tag), 8);
        Line(dc, tag, RECT{chip.left + 4, chip.top, chip.right - 4, chip.bottom}, RGB(255, 255, 255));
        x = chip.right + 4;
    }
    // Chips are 16 high, and y advances by 22 however many of them fitted.
    return y + 22;
}

}  // namespace

std::wstring HostOfUrl(const std::wstring& url) {
    const size_t scheme = url.find(L"://");
    if (scheme == std::wstring::npos) return {};
    const size_t start = scheme + 3;
    const size_t end = url.find_first_of(L":/", start);
    return url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

void PaintHoverCard(HDC dc, const RECT& client, const std::wstring& url, int row) {
    const CardColors colors = ColorsFor(g_settings.darkMode);
    {
        GdiObject background(CreateSolidBrush(colors.background));
        FillRect(dc, &client, background.get());
        GdiObject pen(CreatePen(PS_SOLID, 1, colors.border));
        SelectGuard usePen(dc, pen.get());
        SelectGuard noFill(dc, GetStockObject(NULL_BRUSH));
        RoundRect(dc, client.left, client.top, client.right, client.bottom, 6, 6);
    }
    // A hidden card, with an empty URL or row -1, shows only its frame.
    if (url.empty() || row < 0) return;
    SetBkMode(dc, TRANSPARENT);

    Gdiplus::Bitmap* qr = QrPreviewOf(url);
    // With a QR image the text column ends at 176, 11 pixels before the white square; without one
    // it ends at 290.
    const int end = qr ? 176 : 290;
    const int textWidth = end - 10;
    if (qr) PaintQrImage(dc, qr);
    if (FaviconImageList) ImageList_DrawEx(FaviconImageList, FaviconIndexForUrl(url), dc, 10, 10, 24, 24, CLR_NONE, CLR_NONE,
                         ILD_TRANSPARENT);

    GdiObject titleFont(CardFont(-14, FW_BOLD));
    GdiObject textFont(CardFont(-12, FW_NORMAL));
    SelectGuard useTitle(dc, titleFont.get());
    const CompactText* title = Find(g_app.titles, url);
    // A missing or empty title shows the URL in its place, just as the grid's Title cell does.
    Line(dc, title && !title->empty() ? title->str() : url, RECT{40, 10, end, 30}, colors.title);

    SelectGuard useText(dc, textFont.get());
    Line(dc, HostOfUrl(url), RECT{10, 36, end, 52}, colors.text);
    int y = 54;
    // The group comes from the URL's current position in the visible rows, not from `row`. A URL
    // that is not shown gets no group line and y stays 54.
    const int shownRow = RowOfUrl(url);
    if (shownRow >= 0) {
        const UrlGroup* group = FindGroupById(g_grid.visibleRows[shownRow].groupId);
        if (group && !group->name.empty()) {
            Line(dc, L"Group: " + group->name, RECT{10, 54, end, 70}, colors.text);
            y = 72;
        }
    }
    Line(dc, url, RECT{10, y, end, y + 16}, colors.text);
    y += 20;
    if (const auto* tags = Find(g_app.urlTags, url); tags && !tags->empty()) y = PaintTagChips(dc, *tags, textWidth, y);

    // Each detail line is 14 high and advances y by 16, so lines stack in the order they are
    // drawn.
    auto detail = [&](const std::wstring& text) {
        Line(dc, text, RECT{10, y, end, y + 14}, colors.text);
        y += 16;
    };
    if (const auto* created = Find(g_app.createdAt, url); created && !created->empty()) detail(L"Created: " + *created);
    if (const auto* updated = Find(g_app.updatedAt, url); updated && !updated->empty()) detail(L"Updated: " + *updated);
    if (const int* opened = Find(g_app.openCounts, url); opened && *opened > 0) {
        wchar_t text[64];
        swprintf(text, 64, L"Opened: %d time(s)", *opened);
        detail(text);
    }
    // The reminder line shows the Reminder column's cell text, not the stored date itself.
    if (const auto* due = Find(g_app.reminderDates, url); due && !due->empty())
        detail(L"\U0001F514 " + GetCellText(url, static_cast<int>(ColumnId::Reminder), shownRow));

    // The pin badge is the last item, 66 pixels wide, and its label is drawn without an ellipsis.
    if (g_app.pinnedUrls.count(url)) {
        const RECT badge{10, y + 2, 76, y + 20};
        FilledRoundRect(dc, badge, RGB(0xFF, 0xC1, 0x07), 8);
        RECT label{14, badge.top, badge.right, badge.bottom};
        SetTextColor(dc, RGB(0, 0, 0));
        DrawTextW(dc, L"\U0001F4CC PINNED", -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}
