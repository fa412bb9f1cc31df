// Where the main window puts its children, and its caption.
#include <array>

#include "GuiFixture.h"
#include "WindowProbe.h"
#include "app/FunctionKeys.h"
#include "grid/FilterBar.h"
#include "grid/SearchBox.h"
#include "grid/StatusBar.h"

namespace {

// The text every caption is expected to start with. What follows it is the database path, shown
// whole or shortened.
const std::wstring kCaptionPrefix = L"Vantrelix v1.3.5 - ";

void ExpectRect(HWND child, int left, int top, int right, int bottom) {
    // If the handle is null, only this helper is left, so the edge checks do not run on a missing
    // child.
    ASSERT_NE(child, nullptr);
    const RECT r = ChildRect(child);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// A drop-down list's window is as high as its closed box, whatever height it
// was given; only its left, top and width are the layout's.
void ExpectComboPlace(HWND combo, int left, int width) {
    ASSERT_NE(combo, nullptr);
    const RECT r = ChildRect(combo);
    EXPECT_EQ(r.left, left);
    // Its top is the same 28 as the filter label and the search edit, so the whole filter row
    // lines up.
    EXPECT_EQ(r.top, 28);
    EXPECT_EQ(r.right - r.left, width);
}

// Measures text in the system caption font, the font the title bar draws with.
int TextWidthInCaptionFont(const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    // The old font is selected back into the DC before the created font is deleted, because a GDI
    // font should not be deleted while it is selected into a DC.
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

}  // namespace

TEST_F(MainWindowTest, ChildrenArePlacedForTheClientSize) {
    StartWindow();
    struct Size {
        int width, height;
    };
    // Two sizes: 600 divides by the six buttons, and 605 does not.
    for (const Size size : {Size{600, 400}, Size{605, 300}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        SetClientSize(g_mainWindow, size.width, size.height);
        // The pump lets the resize's messages reach the layout code before any child is measured.
        PumpFor(20);
        RECT client;
        GetClientRect(g_mainWindow, &client);
        // If the client did not get the requested size, every expected rectangle below would be
        // wrong, so the test stops here.
        ASSERT_EQ(client.right, size.width);
        ASSERT_EQ(client.bottom, size.height);
        const int w = size.width, h = size.height;

        const RECT status = ChildRect(g_statusBar);
        // The status bar's height is read from the bar itself, and all the children are laid out
        // above it.
        const int s = status.bottom - status.top;
        EXPECT_GE(s, 20);
        ExpectRect(g_statusBar, 0, h - s, w, h);

        // A filter row 24 pixels high, from y 28 to 52. The second combo starts at 192 and ends at
        // 312, and the search edit runs from 317 to the right edge.
        ExpectRect(g_filterLabel, 5, 28, 65, 52);
        ExpectComboPlace(g_tagFilterCombo, 67, 120);
        ExpectComboPlace(g_reminderFilterCombo, 192, 120);
        ExpectRect(g_searchEdit, 317, 28, w, 52);
        // The clear button stays hidden while the search box is empty.
        EXPECT_FALSE(IsWindowVisible(g_searchClearButton));
        // The grid fills the space from y 52 down to the top of the button row, which is 24 pixels
        // above the status bar.
        ExpectRect(g_gridWindow, 0, 52, w, h - s - 24);

        // 605 / 6 is 100: the last five pixels stay empty.
        const int buttonWidth = w / 6;
        for (size_t k = 0; k < kFunctionKeyCount; ++k) {
            SCOPED_TRACE(kFunctionKeyButtons[k].caption);
            // With w 600, each button is 100 pixels wide and button 5 spans 500 to 600. With w 605
            // the same holds, and pixels 600 to 605 stay empty.
            const int left = static_cast<int>(k) * buttonWidth;
            ExpectRect(g_functionKeyButtons[k], left, h - s - 24, left + buttonWidth, h - s);
        }
    }
}

TEST_F(MainWindowTest, FunctionKeyButtonsCarryTheirCaptionsAndCommands) {
    StartWindow();
    // The k-th button must carry the k-th caption and control id.
    const std::array<std::pair<const wchar_t*, int>, kFunctionKeyCount> expected{{{L"F3 Go To", 2005},
                                                                                  {L"F4 Edit", 2022},
                                                                                  {L"F5 Copy", 2004},
                                                                                  {L"F6 Tag", 2027},
                                                                                  {L"F7 Group", 2006},
                                                                                  {L"F8 Delete", 2003}}};
    for (size_t k = 0; k < kFunctionKeyCount; ++k) {
        HWND button = g_functionKeyButtons[k];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(WindowText(button), expected[k].first);
        EXPECT_EQ(GetDlgCtrlID(button), expected[k].second);
        EXPECT_TRUE(IsWindowVisible(button));
    }
    EXPECT_EQ(WindowText(g_filterLabel), L"Filter by:");
    wchar_t cue[64] = {};
    // The cue banner text is read into a 64-character buffer.
    SendMessageW(g_searchEdit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64);
    EXPECT_STREQ(cue, L"Search by title or URL...");
}

TEST_F(MainWindowTest, CaptionShortensALongDatabasePathToFit) {
    // A database path far wider than the caption, in a folder of its own.
    const std::wstring nested = folder_ + L"\\" + std::wstring(150, L'd');
    ASSERT_TRUE(CreateDirectoryW(nested.c_str(), nullptr));
    const std::wstring longPath = nested + L"\\catalogue.db";
    struct Case {
        const char* name;
        const std::wstring* path;
        // Holds the outer width, with 0 keeping the size the window starts with.
        int outerWidth;  // 0: as the window starts
        bool shortened;
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // Narrowed to 200, the window has too little room to shorten the path into, and the full path
    // is expected. The short path on a screen-wide window is also expected whole.
    const Case cases[] = {
        {"long path, normal window", &longPath, 0, true},
        {"long path, window too narrow to shorten into", &longPath, 200, false},
        {"short path, wide window", &dbPath_, screenWidth, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.customDatabasePath = *c.path;
        // Each case starts from an empty catalogue and a new window, so the path set on the line
        // above is the one the caption shows.
        EditCatalogue() = AppState{};
        StartWindow();
        if (c.outerWidth) {
            RECT r;
            GetWindowRect(g_mainWindow, &r);
            SetWindowPos(g_mainWindow, nullptr, 0, 0, c.outerWidth, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            PumpFor(20);
        }
        const std::wstring caption = WindowText(g_mainWindow);
        // An rfind starting at position 0 tests that the caption starts with the prefix.
        ASSERT_EQ(caption.rfind(kCaptionPrefix, 0), 0u) << caption.c_str();
        const std::wstring shown = caption.substr(kCaptionPrefix.size());
        if (!c.shortened) {
            EXPECT_EQ(shown, *c.path);
        } else {
            EXPECT_LT(shown.size(), c.path->size());
            EXPECT_NE(shown.find(L"..."), std::wstring::npos) << shown.c_str();
            // The shortened text must still end with the 13-character file name, so the ellipsis
            // stands for a middle part of the path.
            EXPECT_EQ(shown.substr(shown.size() - 13), L"\\catalogue.db");
            RECT r;
            GetWindowRect(g_mainWindow, &r);
            // The shown path must fit in the window width less the prefix, both measured in the
            // caption font.
            EXPECT_LE(TextWidthInCaptionFont(shown),
                      (r.right - r.left) - TextWidthInCaptionFont(kCaptionPrefix));
        }
        // Closed at the end of every case, so the next StartWindow creates a new window.
        CloseWindow();
    }
    DeleteFileW(longPath.c_str());
    // The file is deleted first, because a directory is removed only when it is empty.
    RemoveDirectoryW(nested.c_str());
}
