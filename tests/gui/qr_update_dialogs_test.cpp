// The QR dialog with a picture given (painting in both themes, Save PNG,
// Copy), filing a decoded QR text, what capture does with a copied picture,
// and the update dialog: everything of the QR codes and the update check
// that needs no web service.
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogTestSupport.h"
#include "GuiFixture.h"
#include "ShellRecorder.h"
#include "WindowProbe.h"
#include "capture/ClipboardPicture.h"
#include "net/QrCommands.h"
#include "net/QrDialog.h"
#include "net/QrPicture.h"
#include "net/UpdateCheck.h"
#include "grid/Selection.h"
#include "ui/CommandIds.h"
#include "ui/GdiplusSession.h"
#include "url_text_support.h"

namespace {

// Black and white squares of 8 pixels, black in the top-left corner: a
// picture whose every pixel is known.
std::unique_ptr<Gdiplus::Bitmap> Checkerboard(int side) {
    auto picture = std::make_unique<Gdiplus::Bitmap>(side, side, PixelFormat32bppARGB);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool black = ((x / 8) + (y / 8)) % 2 == 0;
            picture->SetPixel(x, y, black ? Gdiplus::Color(255, 0, 0, 0) : Gdiplus::Color(255, 255, 255, 255));
        }
    return picture;
}

bool IsBlack(COLORREF c) { return GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40; }
bool IsWhite(COLORREF c) { return GetRValue(c) > 215 && GetGValue(c) > 215 && GetBValue(c) > 215; }

class QrDialogTest : public DialogTest {
   protected:
    GdiplusSession gdiplus_;
};

// The button texts, their ids and which one is the default.
TEST_F(QrDialogTest, HasSaveCopyAndCloseWithCloseTheDefault) {
    auto picture = Checkerboard(64);
    std::wstring save, copy, close;
    LONG closeStyle = 0;
    DialogAnswer answer(kQrDialogCaption, [&](HWND dialog) {
        save = ItemText(dialog, IDC_QR_SAVE_PNG);
        copy = ItemText(dialog, IDC_QR_COPY);
        close = ItemText(dialog, IDCANCEL);
        closeStyle = GetWindowLongW(GetDlgItem(dialog, IDCANCEL), GWL_STYLE);
        PressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(ShowQrDialog(nullptr, *picture), IDCANCEL);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(save, L"Save PNG...");
    EXPECT_EQ(copy, L"Copy");
    EXPECT_EQ(close, L"Close");
    EXPECT_EQ(closeStyle & 0x0F, BS_DEFPUSHBUTTON);
}

// The picture is drawn centred 8 pixels from the top inside a white margin
// of 4 pixels, on the theme's background.
TEST_F(QrDialogTest, PaintsThePictureCentredOnWhiteInBothThemes) {
    auto picture = Checkerboard(64);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        g_settings.darkMode = dark;
        const RECT client{0, 0, 300, 260};
        Canvas canvas(300, 260, RGB(255, 0, 255));
        PaintQrDialog(canvas.dc(), client, picture.get());
        const int x = (300 - 64) / 2;
        const COLORREF background = dark ? RGB(0x1E, 0x1E, 0x1E) : GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(canvas.Pixel(5, 200), background);
        EXPECT_EQ(canvas.Pixel(x - 2, 6), RGB(255, 255, 255));        // margin left of the picture
        EXPECT_EQ(canvas.Pixel(x + 64 + 2, 70), RGB(255, 255, 255));  // margin right of it
        EXPECT_EQ(canvas.Pixel(x - 6, 30), background);               // outside the margin
        EXPECT_TRUE(IsBlack(canvas.Pixel(x + 2, 8 + 2)));             // the top-left square
        EXPECT_TRUE(IsWhite(canvas.Pixel(x + 8 + 2, 8 + 2)));         // the one beside it
    }
}

// What the real dialog paints, asked through WM_PRINTCLIENT while it shows.
TEST_F(QrDialogTest, TheShownDialogPaintsItsPicture) {
    auto picture = Checkerboard(64);
    int blackPixels = -1;
    DialogAnswer answer(kQrDialogCaption, [&](HWND dialog) {
        RECT client;
        GetClientRect(dialog, &client);
        Canvas canvas(client.right, client.bottom, RGB(255, 0, 255));
        SendMessageW(dialog, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        blackPixels = canvas.Count(canvas.rect(), IsBlack);
        PressKey(dialog, VK_ESCAPE);
    });
    ShowQrDialog(nullptr, *picture);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(blackPixels, 64 * 64 / 2);
}

// "Copy" puts the picture on the clipboard as a bitmap of its size.
TEST_F(QrDialogTest, CopyPutsThePictureOnTheClipboard) {
    auto picture = Checkerboard(48);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    DialogAnswer answer(kQrDialogCaption, [&](HWND dialog) {
        ClickButton(dialog, IDC_QR_COPY);
        PressKey(dialog, VK_ESCAPE);
    });
    ShowQrDialog(nullptr, *picture);
    ASSERT_TRUE(answer.answered());
    ASSERT_TRUE(OpenClipboard(nullptr));
    HBITMAP copied = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (copied) GetObjectW(copied, sizeof info, &info);
    COLORREF corner = CLR_INVALID, beside = CLR_INVALID;
    if (copied) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, copied);
        corner = GetPixel(dc, 1, 1);
        beside = GetPixel(dc, 9, 1);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    CloseClipboard();
    ASSERT_NE(copied, nullptr);
    g_settings.qrService = L"qr.example";
    ASSERT_TRUE(OpenClipboard(nullptr));
    const CopiedPicture verdict = JudgeCopiedPicture();
    std::wstring formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats += std::to_wstring(f) + L" ";
    CloseClipboard();
    EXPECT_EQ(verdict, CopiedPicture::Send) << "a copied QR code is read like any copied picture; formats: " << formats;
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 48);
    EXPECT_TRUE(IsBlack(corner));
    EXPECT_TRUE(IsWhite(beside));
}

// The file holds GDI+'s PNG of the picture: it decodes to the same pixels.
TEST_F(QrDialogTest, SavePngWritesAPngOfThePicture) {
    auto picture = Checkerboard(40);
    const std::wstring path = MakeTempFolder() + L"\\code.png";
    ASSERT_TRUE(SaveQrPng(*picture, path));
    const std::string bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto back = DecodePicture(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 40u);
    Gdiplus::Color c;
    back->GetPixel(1, 1, &c);
    EXPECT_EQ(c.GetR(), 0);
    back->GetPixel(9, 1, &c);
    EXPECT_EQ(c.GetR(), 255);
    EXPECT_FALSE(SaveQrPng(*picture, MakeTempFolder() + L"\\no such folder\\code.png"));
}

// A picture larger than any QR code needs is scaled to fit before it is
// sent; smaller ones go as they are.
TEST_F(QrDialogTest, FitPictureScalesOnlyPicturesThatAreTooLarge) {
    struct Case {
        int width, height;
        UINT fitWidth, fitHeight;
    };
    const Case cases[] = {{64, 64, 64, 64}, {2048, 100, 2048, 100}, {4096, 4096, 2048, 2048}, {5000, 2500, 2048, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto picture = std::make_unique<Gdiplus::Bitmap>(c.width, c.height, PixelFormat32bppARGB);
        auto fitted = FitPicture(std::move(picture), kMaxQrPictureSide);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(fitted->GetWidth(), c.fitWidth);
        EXPECT_EQ(fitted->GetHeight(), c.fitHeight);
    }
}

// ---- filing a decoded text ------------------------------------------------

class QrFilingTest : public CatalogueCommandTest {
   protected:
    GdiplusSession gdiplus_;
};

// The text is normalised as copied text is; an address is filed and
// announced, plain words only after a Yes, a known address never again.
TEST_F(QrFilingTest, AddUrlFromQrTextAsksForPlainTextAndRefusesDuplicates) {
    struct Case {
        const wchar_t* decoded;
        const wchar_t* firstCaption;  // the first box shown
        int answer;                   // the button pressed on it
        const wchar_t* filed;         // what is filed; null: nothing
    };
    const Case cases[] = {
        {L"www.example.org/", L"Vantrelix", IDOK, L"https://www.example.org"},
        {L"https://example.com/a/", L"Vantrelix", IDOK, L"https://example.com/a"},
        {L"hello world", L"Vantrelix QR Code", IDNO, nullptr},
        {L"call me maybe", L"Vantrelix QR Code", IDYES, L"call me maybe"},
        {L"https://example.com/a", L"Vantrelix", IDOK, nullptr},  // filed by the second case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded);
        const size_t before = g_app.allUrls.size();
        std::wstring shown;
        std::vector<DialogStep> steps{{c.firstCaption, Press(c.answer, &shown)}};
        if (c.answer == IDYES) steps.push_back({L"Vantrelix", Press(IDOK)});
        DialogSequence sequence(steps);
        AddUrlFromQrText(g_mainWindow, c.decoded);
        EXPECT_EQ(sequence.answered(), steps.size());
        if (!c.filed) {
            EXPECT_EQ(g_app.allUrls.size(), before);
            if (c.answer == IDOK) {
                EXPECT_EQ(shown, L"This URL already exists in the list.");
            }
            continue;
        }
        EXPECT_EQ(g_app.allUrls.size(), before + 1);
        EXPECT_TRUE(g_app.allUrls.count(c.filed));
        EXPECT_EQ(StoredUrlCount(dbPath_, c.filed), 1);
        if (c.answer == IDOK) {
            EXPECT_EQ(shown, std::wstring(L"URL imported from QR code:\n") + c.filed);
        }
    }
}

// A file that is no picture is said so, before anything is sent.
TEST_F(QrFilingTest, ImportingAFileThatIsNoPictureSaysSo) {
    const std::wstring path = folder_ + L"\\not-a-picture.png";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "this is text", 12, &written, nullptr);
    CloseHandle(file);
    std::wstring shown;
    DialogSequence sequence({{L"Vantrelix", Press(IDOK, &shown)}});
    ImportQrImageFile(g_mainWindow, path);
    EXPECT_EQ(sequence.answered(), 1u);
    EXPECT_EQ(shown, L"Failed to load image file.");
}

// ---- copied pictures ----------------------------------------------------------

HBITMAP MakeBitmap(int width, int height) {
    // One bit per pixel: a 10,000-pixel square costs 12.5 MB, not 400.
    return CreateBitmap(width, height, 1, 1, nullptr);
}

bool PutPicture(HBITMAP bitmap, const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    bool ok = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    if (text) {
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(memory), text, bytes);
        GlobalUnlock(memory);
        ok = ok && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    CloseClipboard();
    return ok;
}

CopiedPicture Judge() {
    if (!OpenClipboard(nullptr)) return CopiedPicture::NoPicture;
    const CopiedPicture verdict = JudgeCopiedPicture();
    CloseClipboard();
    return verdict;
}

class CopiedPictureTest : public DialogTest {
   protected:
    void TearDown() override {
        g_qrReadInProgress = false;
        DialogTest::TearDown();
    }
};

// Only a picture copied alone, of a sane size, with reading on and a
// service set, is sent; text beside it keeps it private.
TEST_F(CopiedPictureTest, OnlyAPictureAloneOfASaneSizeIsSent) {
    struct Case {
        const char* name;
        int side;
        const wchar_t* text;
        bool readingOn;
        const wchar_t* service;
        bool busy;
        CopiedPicture verdict;
    };
    const Case cases[] = {
        {"alone", 300, nullptr, true, L"qr.example", false, CopiedPicture::Send},
        {"largest sent", 2048, nullptr, true, L"qr.example", false, CopiedPicture::Send},
        {"with text", 300, L"Q1 totals\t1200", true, L"qr.example", false, CopiedPicture::WithText},
        {"10,000 pixels square", 10000, nullptr, true, L"qr.example", false, CopiedPicture::TooLarge},
        {"one pixel too wide", 2049, nullptr, true, L"qr.example", false, CopiedPicture::TooLarge},
        {"reading off", 300, nullptr, false, L"qr.example", false, CopiedPicture::Off},
        {"no service", 300, nullptr, true, L"", false, CopiedPicture::Off},
        {"a read in progress", 300, nullptr, true, L"qr.example", true, CopiedPicture::Busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.readCopiedPictures = c.readingOn;
        g_settings.qrService = c.service;
        g_qrReadInProgress = c.busy;
        ASSERT_TRUE(PutPicture(MakeBitmap(c.side, c.side), c.text));
        EXPECT_EQ(Judge(), c.verdict);
    }
    g_qrReadInProgress = false;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(Judge(), CopiedPicture::NoPicture);
}

// ---- the update dialog --------------------------------------------------------

class UpdateDialogTest : public DialogTest {};

UpdateOffer Offer() {
    UpdateOffer offer;
    offer.version = L"1.4.0";
    offer.setupUrl = L"https://downloads.example.org/Vantrelix-1.4.0-setup.exe";
    offer.portableUrl = L"https://downloads.example.org/Vantrelix-1.4.0.zip";
    offer.changelogUrl = L"https://example.org/changes";
    return offer;
}

TEST_F(UpdateDialogTest, ShowsTheVersionsAndItsFourButtons) {
    std::wstring message, setup, portable, changelog, skip;
    DialogAnswer answer(kUpdateCaption, [&](HWND dialog) {
        message = ItemText(dialog, 0xFFFF);
        setup = ItemText(dialog, IDC_UPDATE_SETUP);
        portable = ItemText(dialog, IDC_UPDATE_PORTABLE);
        changelog = ItemText(dialog, IDC_UPDATE_CHANGELOG);
        skip = ItemText(dialog, IDCANCEL);
        PressKey(dialog, VK_ESCAPE);
    });
    ShellRecorder shell;
    EXPECT_EQ(ShowUpdateDialog(nullptr, Offer()), IDCANCEL);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(message, L"Vantrelix latest version 1.4.0 is available! (current 1.3.5) Please update!");
    EXPECT_EQ(setup, L"Download Setup");
    EXPECT_EQ(portable, L"Download Portable");
    EXPECT_EQ(changelog, L"View Changelog");
    EXPECT_EQ(skip, L"Skip");
    EXPECT_TRUE(ShellRecorder::Opened().empty());
}

// Each button opens its own link and closes the dialog with its id; a link
// the reply lacked, or one that is no web address, is not opened.
TEST_F(UpdateDialogTest, EachButtonOpensItsLinkAndCloses) {
    struct Case {
        WORD button;
        const wchar_t* link;  // what the reply gave for that button
        bool opened;
    };
    const Case cases[] = {
        {IDC_UPDATE_SETUP, L"https://downloads.example.org/setup.exe", true},
        {IDC_UPDATE_PORTABLE, L"https://downloads.example.org/portable.zip", true},
        {IDC_UPDATE_CHANGELOG, L"https://example.org/changes", true},
        {IDC_UPDATE_SETUP, L"", false},
        {IDC_UPDATE_CHANGELOG, L"file:///C:/Windows/System32/calc.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        UpdateOffer offer = Offer();
        if (c.button == IDC_UPDATE_SETUP) offer.setupUrl = c.link;
        if (c.button == IDC_UPDATE_PORTABLE) offer.portableUrl = c.link;
        if (c.button == IDC_UPDATE_CHANGELOG) offer.changelogUrl = c.link;
        ShellRecorder shell;
        DialogAnswer answer(kUpdateCaption, [&](HWND dialog) { ClickButton(dialog, c.button); });
        EXPECT_EQ(ShowUpdateDialog(nullptr, offer), c.button);
        if (c.opened)
            EXPECT_EQ(ShellRecorder::Opened(), std::vector<std::wstring>{c.link});
        else
            EXPECT_TRUE(ShellRecorder::Opened().empty());
    }
}

// A version text of any length fits the message's 511 characters.
TEST_F(UpdateDialogTest, AnOverlongVersionIsShortenedToFit) {
    const std::wstring huge(100000, L'9');
    const std::wstring message = UpdateMessage(huge);
    EXPECT_LE(message.size(), 511u);
    EXPECT_EQ(message.rfind(L"Vantrelix latest version 999", 0), 0u);
    EXPECT_NE(message.find(L"(current 1.3.5) Please update!"), std::wstring::npos);
}

// "Generate QR Code..." takes the first selected URL: with no service to
// ask, it says the code could not be made; with nothing selected it does
// nothing. "Import URL from QR Image..." asks for a picture file.
TEST_F(QrFilingTest, TheQrCommandsTakeTheSelectionAndAskForAFile) {
    File(L"Work", {L"https://one.example", L"https://two.example"});
    {
        UnexpectedDialogs unexpected;
        Command(IDM_GENERATE_QR);
        EXPECT_TRUE(unexpected.captions().empty()) << "nothing selected, nothing done";
    }
    SelectOnlyRow(RowOf(L"https://two.example"));
    std::wstring shown;
    DialogSequence generate({{L"Vantrelix", Press(IDOK, &shown)}});
    Command(IDM_GENERATE_QR);
    EXPECT_EQ(generate.answered(), 1u);
    EXPECT_EQ(shown, L"Failed to generate QR code.\nPlease check your internet connection.");

    UnexpectedDialogs fileDialog;
    Command(IDM_IMPORT_QR_IMAGE);
    EXPECT_EQ(fileDialog.captions(), std::vector<std::wstring>{L"Vantrelix Import URL from QR Image"});
}

// With no update address the manual check says so and asks nobody.
class UpdateCommandTest : public CatalogueCommandTest {};

TEST_F(UpdateCommandTest, WithoutAnUpdateAddressTheCommandSaysNoneIsSet) {
    g_settings.updateService.clear();
    std::wstring shown;
    DialogSequence sequence({{kUpdateCaption, Press(IDOK, &shown)}});
    Command(IDM_CHECK_UPDATES);
    EXPECT_EQ(sequence.answered(), 1u);
    EXPECT_EQ(shown.rfind(L"No update address is set.", 0), 0u);
}

}  // namespace
