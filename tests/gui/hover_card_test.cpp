// The preview card of a URL row: where it opens, that it never takes the
// focus or the mouse, the grid's timer showing it and every input hiding it,
// its QR image arriving from a worker, and what it paints.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "app/MainWindow.h"
#include "base/WorkerPayloads.h"
#include "grid/GridInternal.h"
#include "grid/HoverCard.h"
#include "grid/HoverCardPaint.h"
#include "grid/VisibleRows.h"
#include "storage/Database.h"

namespace {

// A 1 x 1 PNG image.
const std::vector<unsigned char> kTinyPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0x60, 0xF8, 0x5F, 0x0F, 0x00, 0x02, 0x87, 0x01, 0x80,
    0xEB, 0x47, 0xBA, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Set up as pinned and titled, so its card shows the pin badge; kPlain has neither and serves as
// the card without extras.
constexpr wchar_t kPinned[] = L"https://pinned.example/page";
constexpr wchar_t kPlain[] = L"https://plain.example/";

// Receives every URL the card asks a QR image for, through the hook installed in SetUp; it is
// cleared after StartWindow, so only requests made during a test are counted.
std::vector<std::wstring> g_requested;
void RecordRequest(HWND, const std::wstring& url) { g_requested.push_back(url); }

class HoverCard : public MainWindowTest {
   protected:
    // The catalogue is built, saved and emptied again before StartWindow, so the in-memory copy
    // holds nothing beyond what the window reads back.
    void SetUp() override {
        MainWindowTest::SetUp();
        EditCatalogue() = AppState{};
        const int work = CreateGroup(L"Work");
        AddUrlToGroup(work, kPinned);
        AddUrlToGroup(work, kPlain);
        EditCatalogue().titles[kPinned] = L"Pinned page";
        EditCatalogue().pinnedUrls.insert(kPinned);
        SaveCatalogue();
        EditCatalogue() = AppState{};
        StartWindow();
        g_requested.clear();
        SetQrPreviewRequest(RecordRequest);
    }
    // The hook is removed before the base teardown, so a later test never records into
    // g_requested.
    void TearDown() override {
        SetQrPreviewRequest(nullptr);
        MainWindowTest::TearDown();
    }
    // The middle of the URL's display line, measured from the grid's topLine, so the point stays
    // on the row if the grid is scrolled.
    static int LineY(const std::wstring& url) {
        return LineTop(DisplayLineOfRow(RowOfUrl(url)), g_grid.topLine) + kGridLineHeight / 2;
    }
    // The pointer rests on the URL's row until the grid's delay runs out.
    static void RestOn(const std::wstring& url) {
        SendMessageW(g_gridWindow, WM_MOUSEMOVE, 0, MAKELPARAM(100, LineY(url)));
        SendMessageW(g_gridWindow, WM_TIMER, kHoverCardTimer, 0);
    }
    // The card window exists from the start but hidden, so a handle alone does not mean it is
    // shown.
    static bool CardShown() { return g_hoverCard.window && IsWindowVisible(g_hoverCard.window); }
};

// The card painted into a bitmap of its own, read back pixel by pixel.
class CardPicture {
   public:
    // Paints straight into a memory bitmap compatible with the screen, without the card window, so
    // pixels can be read at fixed points.
    CardPicture(const std::wstring& url, int row) {
        screen_ = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen_);
        bitmap_ = CreateCompatibleBitmap(screen_, kHoverCardWidth, kHoverCardHeight);
        old_ = SelectObject(dc_, bitmap_);
        PaintHoverCard(dc_, RECT{0, 0, kHoverCardWidth, kHoverCardHeight}, url, row);
    }
    // The old object is put back before the bitmap is deleted, because GDI does not delete a
    // bitmap still selected into a DC.
    ~CardPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        ReleaseDC(nullptr, screen_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // Scans every pixel, so a colour is found wherever it is drawn, such as the pin badge, whose
    // place the test does not fix.
    bool Holds(COLORREF color) const {
        for (int y = 0; y < kHoverCardHeight; ++y)
            for (int x = 0; x < kHoverCardWidth; ++x)
                if (At(x, y) == color) return true;
        return false;
    }

   private:
    HDC screen_, dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace

// When the card fits, the expected point is the pointer plus 16 on each axis, e.g. (100,100) gives
// (116,116); with no work area nothing is clamped, so (1270,750) gives (1286,766).
TEST(HoverCardPlace, OpensBesideThePointerAndStaysInsideTheWorkArea) {
    const RECT work{0, 0, 1280, 760};
    struct Case {
        const char* name;
        POINT pointer;
        const RECT* area;
        POINT expected;
    };
    const Case cases[] = {
        {"room enough", {100, 100}, &work, {116, 116}},
        {"near the right edge", {1200, 100}, &work, {980, 116}},
        {"near the bottom: above the pointer", {100, 700}, &work, {116, 496}},
        {"bottom right corner", {1270, 750}, &work, {980, 546}},
        {"above the top left of a far monitor", {-2000, -2000}, &work, {0, 0}},
        {"no monitor information", {1270, 750}, nullptr, {1286, 766}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT at = HoverCardPosition(c.pointer, c.area);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// A URL without "//" after its scheme, such as mailto, has no host and gives an empty string.
TEST(HoverCardPlace, HostIsTheTextBetweenTheSchemeAndThePortOrPath) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"https://a.example/x", L"a.example"},   {L"http://a.example:8080/x", L"a.example"},
        {L"https://a.example", L"a.example"},     {L"mailto:me@a.example", L""},
        {L"ftp://files.example/", L"files.example"},
    };
    // The wide URL is narrowed character by character only for the failure message, which holds
    // because these URLs are plain ASCII.
    for (const auto& [url, host] : cases) EXPECT_EQ(HostOfUrl(url), host) << std::string(url.begin(), url.end());
}

TEST_F(HoverCard, IsAPopupThatTakesNeitherFocusNorMouse) {
    HWND card = g_hoverCard.window;
    ASSERT_NE(card, nullptr);
    wchar_t className[64] = L"";
    GetClassNameW(card, className, 64);
    EXPECT_STREQ(className, kPreviewClassName);
    EXPECT_FALSE(IsWindowVisible(card));
    EXPECT_EQ(GetWindow(card, GW_OWNER), g_mainWindow);
    EXPECT_TRUE(GetWindowLongW(card, GWL_STYLE) & WS_POPUP);
    const LONG ex = GetWindowLongW(card, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    // HTTRANSPARENT lets clicks and hovering pass to the window beneath, and MA_NOACTIVATE keeps a
    // click from activating the card.
    EXPECT_EQ(SendMessageW(card, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTTRANSPARENT);
    EXPECT_EQ(SendMessageW(card, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(HoverCard, RestingOnARowShowsItsCardAndAnyInputOrAnotherLineHidesIt) {
    SetFocus(g_gridWindow);
    RestOn(kPinned);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(g_hoverCard.cardUrl, kPinned);
    EXPECT_EQ(g_hoverCard.cardRow, RowOfUrl(kPinned));
    EXPECT_EQ(GetFocus(), g_gridWindow) << "the card never takes the focus";
    RECT r{};
    GetWindowRect(g_hoverCard.window, &r);
    EXPECT_EQ(r.right - r.left, kHoverCardWidth);
    EXPECT_EQ(r.bottom - r.top, kHoverCardHeight);
    // One request after a single rest, because no QR image is cached yet for kPinned.
    EXPECT_EQ(g_requested, std::vector<std::wstring>{kPinned}) << "a card without a QR image asks for one";

    struct Hide {
        const char* name;
        void (*act)();
    };
    // Captureless lambdas convert to the plain function pointer in Hide.
    const Hide hides[] = {
        {"another line", [] { SendMessageW(g_gridWindow, WM_MOUSEMOVE, 0, MAKELPARAM(100, LineY(kPlain))); }},
        {"a key", [] { SendMessageW(g_gridWindow, WM_KEYDOWN, VK_DOWN, 0); }},
        {"the wheel", [] { SendMessageW(g_gridWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0); }},
        {"leaving the grid", [] { SendMessageW(g_gridWindow, WM_MOUSELEAVE, 0, 0); }},
    };
    for (const Hide& hide : hides) {
        SCOPED_TRACE(hide.name);
        // The card is shown again before each input, so every hiding action starts from a visible
        // card.
        RestOn(kPinned);
        ASSERT_TRUE(CardShown());
        hide.act();
        EXPECT_FALSE(CardShown());
        // Hiding also clears the card's URL and row, so a later rest on the same row opens it
        // again.
        EXPECT_TRUE(g_hoverCard.cardUrl.empty());
        EXPECT_EQ(g_hoverCard.cardRow, -1);
    }
}

TEST_F(HoverCard, AQrImageFromTheWorkerIsKeptAndNotAskedForAgain) {
    RestOn(kPlain);
    ASSERT_EQ(g_requested.size(), 1u);
    // Bytes that are not an image, which must be refused rather than cached.
    auto broken = std::make_unique<QrPreviewJob>(QrPreviewJob{kPlain, {'n', 'o', 't', ' ', 'p', 'n', 'g'}});
    ASSERT_TRUE(PostWorkerPayload(g_mainWindow, WM_QR_PREVIEW_READY, std::move(broken)));
    // Gives the posted message time to be handled before checking that nothing was stored.
    PumpFor(50);
    EXPECT_FALSE(HasQrPreview(kPlain)) << "bytes that are no image are not kept";

    auto job = std::make_unique<QrPreviewJob>(QrPreviewJob{kPlain, kTinyPng});
    ASSERT_TRUE(PostWorkerPayload(g_mainWindow, WM_QR_PREVIEW_READY, std::move(job)));
    ASSERT_TRUE(PumpUntil([] { return HasQrPreview(kPlain); }));
    // Hidden first, so the next rest opens a new card and shows whether the cached image is used
    // or requested again.
    HideHoverCard();
    RestOn(kPlain);
    EXPECT_EQ(g_requested.size(), 1u) << "the cached image is used at once";
}

TEST_F(HoverCard, PaintsFrameBadgeAndQrAreaInBothThemes) {
    const int pinnedRow = RowOfUrl(kPinned), plainRow = RowOfUrl(kPlain);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The setting is changed directly before each picture and set back to light at the end, so
        // later tests keep the default theme.
        g_settings.darkMode = dark;
        const COLORREF background = dark ? RGB(0x28, 0x28, 0x2C) : RGB(0xFF, 0xFF, 0xFF);
        const COLORREF border = dark ? RGB(0x50, 0x50, 0x5A) : RGB(0xB4, 0xB4, 0xB4);
        CardPicture pinned(kPinned, pinnedRow);
        // The card's left column is the frame, in the border colour of the theme.
        EXPECT_EQ(pinned.At(0, 100), border);
        EXPECT_EQ(pinned.At(150, 190), background);
        EXPECT_TRUE(pinned.Holds(RGB(0xFF, 0xC1, 0x07))) << "the pin badge";
        CardPicture plain(kPlain, plainRow);
        EXPECT_FALSE(plain.Holds(RGB(0xFF, 0xC1, 0x07)));
        EXPECT_EQ(plain.At(240, 60), background) << "no QR area without an image";
    }
    // Stores the image in the cache directly, without a worker, so the next picture has a QR area.
    ASSERT_TRUE(StoreQrPreview(kPlain, kTinyPng));
    g_settings.darkMode = true;
    CardPicture withQr(kPlain, plainRow);
    EXPECT_EQ(withQr.At(188, 8), RGB(0xFF, 0xFF, 0xFF)) << "the white square around the image";
    // Even with no URL and row -1 the card paints its dark background.
    CardPicture empty(L"", -1);
    EXPECT_EQ(empty.At(150, 100), RGB(0x28, 0x28, 0x2C));
    g_settings.darkMode = false;
}
