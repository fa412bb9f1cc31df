#include <algorithm>
#include <string>
#include <vector>

#include "grid/Columns.h"
#include "grid/UrlIndex.h"
#include "grid/VisibleRows.h"
#include "model/AppState.h"
#include "model/UrlOrderWalk.h"
#include "model/UrlTextChanges.h"
#include "settings/Settings.h"
#include "storage/Database.h"

namespace {

// The grid's DC with its font selected, released and restored on every path.
class MeasuringDC {
   public:
    explicit MeasuringDC(HWND window) : window_(window), dc_(GetDC(window)) {
        if (!dc_) return;
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        oldFont_ = SelectObject(dc_, font);
    }
    ~MeasuringDC() {
        if (!dc_) return;
        SelectObject(dc_, oldFont_);
        ReleaseDC(window_, dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;

    bool ok() const { return dc_ != nullptr; }
    int Width(const std::wstring& text) const {
        if (text.empty()) return 0;
        if (const int sum = PrintableAsciiWidth(text.data(), text.size()); sum >= 0) return sum;
        return Measure(text);
    }
    // A kept title: plain ASCII is summed from its bytes without a wide copy.
    int Width(const CompactText& text) const {
        if (const std::wstring* wide = text.WideText()) return Width(*wide);
        if (const int sum = PrintableAsciiWidth(text.AsciiChars(), text.size()); sum >= 0) return sum;
        return text.empty() ? 0 : Measure(text.str());
    }

    // Takes the advance widths of the printable ASCII characters, and uses
    // them only after checking that they add up to what the platform
    // measures for a text holding all of them (no kerning, no extra
    // spacing in this font).
    void PrepareAsciiWidths() {
        INT widths[0x7F - 0x20];
        if (!GetCharWidth32W(dc_, 0x20, 0x7E, widths)) return;
        std::wstring all;
        int sum = 0;
        for (wchar_t c = 0x20; c <= 0x7E; ++c) {
            ascii_[c - 0x20] = widths[c - 0x20];
            sum += widths[c - 0x20];
            all += c;
        }
        asciiExact_ = sum == Measure(all) && Measure(L"AVA Ta To We yo") == AsciiSum(L"AVA Ta To We yo");
    }

   private:
    // Plain ASCII (nearly every URL and title) is the sum of its characters'
    // advance widths: no call into the platform per text. -1 when the text
    // holds anything else, or the widths do not add up in this font.
    template <class Char>
    int PrintableAsciiWidth(const Char* chars, size_t length) const {
        if (!asciiExact_) return -1;
        int sum = 0;
        for (size_t i = 0; i < length; ++i) {
            const auto c = static_cast<std::make_unsigned_t<Char>>(chars[i]);
            if (c < 0x20 || c > 0x7E) return -1;
            sum += ascii_[c - 0x20];
        }
        return sum;
    }
    int Measure(const std::wstring& text) const {
        SIZE size{};
        if (!GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size)) return 0;
        return size.cx;
    }
    int AsciiSum(const std::wstring& text) const {
        int sum = 0;
        for (wchar_t c : text) sum += ascii_[c - 0x20];
        return sum;
    }

    HWND window_;
    HDC dc_;
    HGDIOBJ oldFont_ = nullptr;
    int ascii_[0x7F - 0x20] = {};
    bool asciiExact_ = false;
};

// The widest "Title" and URL texts of the rows, kept for the row set they
// were measured on: a resize step or a new sort order shows the same texts,
// and only the share of the client width is worked out again. A title edited
// before the rows are rebuilt is a change the row set does not show yet: it
// is noted in UrlTextChanges, and any new note makes the widths stale.
HFONT GridFont() { return reinterpret_cast<HFONT>(SendMessageW(g_gridWindow, WM_GETFONT, 0, 0)); }

struct WidestTexts {
    bool valid = false;
    unsigned rowSet = 0;
    size_t rowCount = 0;
    const void* rowsData = nullptr;
    size_t titleCount = 0;
    unsigned notes = 0;
    HFONT font = nullptr;
    bool everyUrl = false;  // measured over the whole catalogue, no filter on
    int title = 0, url = 0;
    std::wstring titleOf, urlOf;  // the URLs whose texts are the widest
};
WidestTexts g_widest;

bool NoFilterOn() {
    return g_settings.tagFilter.empty() && g_settings.reminderFilter.empty() && GetSearchText().empty();
}

void StampWidest() {
    g_widest.valid = true;
    g_widest.rowSet = RowSetRevision();
    g_widest.rowCount = g_grid.visibleRows.size();
    g_widest.rowsData = g_grid.visibleRows.data();
    g_widest.titleCount = g_app.titles.size();
    g_widest.notes = UrlTextNoteCount();
    g_widest.font = GridFont();
}


bool WidestAreCurrent() {
    return g_widest.valid && g_widest.rowSet == RowSetRevision() && g_widest.rowCount == g_grid.visibleRows.size() &&
           g_widest.rowsData == g_grid.visibleRows.data() &&
           g_widest.titleCount == g_app.titles.size() && g_widest.font == GridFont() && g_widest.notes == UrlTextNoteCount();
}

// Calls visit(url, title) for every row, the title nullptr when the URL has
// none. With every URL on show, the catalogue's URL set and its titles are
// walked side by side in URL order (the order of the rows does not change
// which texts are widest); otherwise titles are found through a hash index
// built in one walk instead of a search each.
template <class Visit>
void ForEachRowTitle(Visit visit) {
    const auto titleOrNull = [](const CompactText* title) {
        return title && !title->empty() ? title : nullptr;
    };
    if (NoFilterOn() && g_grid.visibleRows.size() == g_app.allUrls.size()) {
        OrderedCursor titles(g_app.titles);
        for (const UrlText& url : g_app.allUrls) visit(url.str(), titleOrNull(titles.Find(url)));
        return;
    }
    const UrlIndex titles(g_app.titles, [](const auto& entry) { return &entry.second; });
    for (const VisibleRow& row : g_grid.visibleRows) visit(row.url.str(), titleOrNull(titles.Find(row.url)));
}

void MeasureWidest() {
    MeasuringDC dc(g_gridWindow);
    if (!dc.ok()) return;
    dc.PrepareAsciiWidths();

    // The "Title" cell is the title, or the URL when it has none.
    int widestTitle = 0, widestUrl = 0;
    const std::wstring *titleOf = nullptr, *urlOf = nullptr;
    ForEachRowTitle([&](const std::wstring& url, const CompactText* title) {
        const int urlWidth = dc.Width(url);
        const int titleWidth = title ? dc.Width(*title) : urlWidth;
        if (!titleOf || titleWidth > widestTitle) {
            widestTitle = titleWidth;
            titleOf = &url;
        }
        if (!urlOf || urlWidth > widestUrl) {
            widestUrl = urlWidth;
            urlOf = &url;
        }
    });
    g_widest.title = widestTitle;
    g_widest.url = widestUrl;
    g_widest.titleOf = titleOf ? *titleOf : std::wstring();
    g_widest.urlOf = urlOf ? *urlOf : std::wstring();
    g_widest.everyUrl = NoFilterOn() && g_grid.visibleRows.size() == g_app.allUrls.size();
    StampWidest();
}

// After a capture, an edit or a delete with no filter on, the rows are the
// whole catalogue before and after: only the URLs noted since the last
// measuring can have changed the widest texts. When none of them is one of
// the two widest, their own widths against the kept widest give the answer.
// False when it cannot be told that way, and when the rows changed with
// nothing noted: a change nobody described is measured in full.
bool UpdateWidestFromNotes() {
    if (!g_widest.valid || !g_widest.everyUrl || g_widest.font != GridFont() || !NoFilterOn() ||
        g_grid.visibleRows.size() != g_app.allUrls.size())
        return false;
    std::vector<std::wstring> noted;
    if (!UrlsNotedSince(g_widest.notes, noted) || noted.empty()) return false;
    for (const std::wstring& url : noted)
        if (url == g_widest.titleOf || url == g_widest.urlOf) return false;
    MeasuringDC dc(g_gridWindow);
    if (!dc.ok()) return false;
    dc.PrepareAsciiWidths();
    for (const std::wstring& url : noted) {
        if (!g_app.allUrls.count(url)) continue;
        const int urlWidth = dc.Width(url);
        auto title = g_app.titles.find(url);
        const int titleWidth =
            title == g_app.titles.end() || title->second.empty() ? urlWidth : dc.Width(title->second);
        if (titleWidth > g_widest.title) {
            g_widest.title = titleWidth;
            g_widest.titleOf = url;
        }
        if (urlWidth > g_widest.url) {
            g_widest.url = urlWidth;
            g_widest.urlOf = url;
        }
    }
    StampWidest();
    return true;
}

}  // namespace

// Sizing while the loader files URLs one by one would measure a growing list
// again and again; the caller sizes once the load is done. Once the user has
// sized a column, the widths are theirs.
void AutoSizeColumns() {
    if (!g_gridWindow || !IsWindow(g_gridWindow) || g_catalogueLoading || g_settings.columnWidthsValid)
        return;
    if (!WidestAreCurrent() && !UpdateWidestFromNotes()) MeasureWidest();
    if (!WidestAreCurrent()) return;
    const int titleWidth = std::max(g_widest.title + 40, 120);
    int urlWidth = std::max(g_widest.url + 16, 200);

    RECT client{};
    GetClientRect(g_gridWindow, &client);
    const int room = (client.right - client.left) - GetSystemMetrics(SM_CXVSCROLL);
    if (titleWidth + urlWidth + kFixedAutoWidthSum < room) urlWidth = room - titleWidth - kFixedAutoWidthSum;

    for (const ColumnInfo& column : kColumnTable) g_settings.columnWidths[column.id] = column.autoWidth;
    g_settings.columnWidths[ColumnId::Title] = titleWidth;
    g_settings.columnWidths[ColumnId::Url] = urlWidth;
}
