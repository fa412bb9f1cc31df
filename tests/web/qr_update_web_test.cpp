// QR codes and the update check against the local stand-in, which makes and
// reads real QR codes (qrencode, zbarimg) and serves update replies: a code
// made, shown, saved and copied; codes read from files and from copied
// pictures, also a 10,000-pixel picture and a 4,000-character text; the
// hover card's image; the update dialog for a newer version and nothing for
// an equal one.
#include <gtest/gtest.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogAnswer.h"
#include "DialogTestSupport.h"
#include "ShellRecorder.h"
#include "WebStandIn.h"
#include "WebWindowTest.h"
#include "WindowProbe.h"
#include "capture/ClipboardPicture.h"
#include "grid/GridInternal.h"
#include "grid/HoverCard.h"
#include "grid/VisibleRows.h"
#include "net/HttpClient.h"
#include "net/QrCommands.h"
#include "net/QrDialog.h"
#include "net/QrPicture.h"
#include "net/QrService.h"
#include "net/UpdateCheck.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "ui/GdiplusSession.h"
#include "url_text_support.h"

namespace {

// A text of exactly 4,000 characters that a QR code can hold: an address
// followed by digits (QR codes pack digits densely).
std::wstring LongUrl() {
    std::wstring url = L"https://example.com/?n=";
    while (url.size() < 4000) url += L"0123456789";
    url.resize(4000);
    return url;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// A QR picture of the text, `side` pixels square, as the stand-in makes it.
std::string QrPictureBytes(const std::wstring& text, int side) {
    // A form, not a query: a 4,000-character text makes too long an address.
    HttpRequest request;
    request.url = PlainUrl(L"/_qr/picture");
    request.method = L"POST";
    request.headers = L"Content-Type: application/x-www-form-urlencoded\r\n";
    const std::wstring form = L"side=" + std::to_wstring(side) + L"&data=" + PercentEncode(text);
    request.body.assign(form.begin(), form.end());
    request.maxBytes = 16 * 1024 * 1024;
    request.timeoutMs = 10000;
    return HttpSend(request).body;
}

std::wstring LastUploadSize() {
    const HttpBytes reply = HttpGet(PlainUrl(L"/_qr/last-upload"), 64);
    return std::wstring(reply.begin(), reply.end());
}

bool PutClipboardPicture(const std::string& png, const wchar_t* text = nullptr) {
    auto picture = DecodePicture(png);
    HBITMAP bitmap = nullptr;
    if (!picture || picture->GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap) != Gdiplus::Ok) return false;
    if (!OpenClipboard(nullptr)) {
        DeleteObject(bitmap);
        return false;
    }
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

class QrWebTest : public WebWindowTest {
   protected:
    void SetUp() override {
        WebWindowTest::SetUp();
        g_settings.fetchPageTitles = false;
        g_settings.faviconService.clear();
        g_settings.qrService = L"https://" + SecureHost();
        g_qrReadInProgress = false;
    }
    void TearDown() override {
        g_qrReadInProgress = false;
        WebWindowTest::TearDown();
    }
    int Reads() { return StandInCount(L"POST /v1/read-qr-code/"); }
    GdiplusSession gdiplus_;
};

// The code of a URL is fetched, shown and copied; the file saved from the
// dialog holds a code the service reads back as the URL; the copied picture
// reaches capture, which reads it and finds the URL filed already.
TEST_F(QrWebTest, ACodeIsMadeShownSavedAsPngAndCopied) {
    StartWindow();
    const std::wstring url = L"https://www.example.org/qr/made?x=1&y=\u00e9";
    ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    const size_t filed = EditCatalogue().allUrls.size();
    const std::wstring saved = folder_ + L"\\made.png";
    const int readsBefore = Reads();
    UINT width = 0;
    int blackPixels = 0;
    bool savedOk = false;
    DialogAnswer answer(kQrDialogCaption, [&](HWND dialog) {
        auto* picture = reinterpret_cast<Gdiplus::Bitmap*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (picture) {
            width = picture->GetWidth();
            savedOk = SaveQrPng(*picture, saved);
        }
        RECT client;
        GetClientRect(dialog, &client);
        Canvas canvas(client.right, client.bottom, RGB(255, 0, 255));
        SendMessageW(dialog, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        blackPixels = canvas.CountColor(canvas.rect(), RGB(0, 0, 0));
        ClickButton(dialog, IDC_QR_COPY);
        PressKey(dialog, VK_ESCAPE);
    });
    GenerateQrCode(g_mainWindow, url);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(width, 256u);
    EXPECT_GT(blackPixels, 256 * 256 / 4) << "the code is painted";
    ASSERT_TRUE(savedOk);
    EXPECT_EQ(ReadQrCode(QrServiceAddress(), FileBytes(saved)), url);

    // The copy is a picture alone on the clipboard: capture reads it (one
    // read besides the test's own).
    ASSERT_TRUE(PumpUntil([&] { return Reads() == readsBefore + 2 && !g_qrReadInProgress; }, 20000))
        << Reads() << " reads after " << readsBefore << ", reading: " << g_qrReadInProgress;
    EXPECT_EQ(EditCatalogue().allUrls.size(), filed) << "the URL is filed already";
}

TEST_F(QrWebTest, WithoutTheServiceTheConnectionMessageShows) {
    StartWindow();
    g_settings.qrService = RefusedUrl(L"");
    std::wstring shown;
    DialogSequence sequence({{L"Vantrelix", Press(IDOK, &shown)}});
    GenerateQrCode(g_mainWindow, L"https://example.org/");
    EXPECT_EQ(sequence.answered(), 1u);
    EXPECT_EQ(shown, L"Failed to generate QR code.\nPlease check your internet connection.");
}

// Files: an address is filed (normalised), a known one is refused, plain
// words are asked about, a picture without a code says none was found.
TEST_F(QrWebTest, CodesAreReadFromPictureFiles) {
    StartWindow();
    struct Case {
        std::wstring text;  // what the picture's code holds; empty: no code
        std::vector<DialogStep> steps;
        const wchar_t* filed;
        const wchar_t* message;  // the last message shown
    };
    std::wstring shown;
    const Case cases[] = {
        {L"www.read.example/path/", {{L"Vantrelix", Press(IDOK, &shown)}}, L"https://www.read.example/path",
         L"URL imported from QR code:\nhttps://www.read.example/path"},
        {L"https://www.read.example/path", {{L"Vantrelix", Press(IDOK, &shown)}}, nullptr,
         L"This URL already exists in the list."},
        {L"just some words", {{L"Vantrelix QR Code", Press(IDNO, &shown)}}, nullptr,
         L"QR code decoded:\n\njust some words\n\nThis doesn't look like a URL. Add it anyway?"},
        {L"", {{L"Vantrelix", Press(IDOK, &shown)}}, nullptr,
         L"No QR code found in the image.\nPlease check your internet connection."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::wstring path = folder_ + L"\\code" + std::to_wstring(++n) + L".png";
        std::string png;
        if (c.text.empty()) {
            auto blank = std::make_unique<Gdiplus::Bitmap>(200, 200, PixelFormat32bppARGB);
            Gdiplus::Graphics(blank.get()).Clear(Gdiplus::Color(255, 255, 255, 255));
            png = EncodePng(blank.get());
        } else {
            png = QrPictureBytes(c.text, 300);
        }
        ASSERT_TRUE(WriteFileBytes(path, png));
        const size_t before = EditCatalogue().allUrls.size();
        shown.clear();
        DialogSequence sequence(c.steps);
        ImportQrImageFile(g_mainWindow, path);
        EXPECT_EQ(sequence.answered(), c.steps.size());
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(EditCatalogue().allUrls.size(), before + (c.filed ? 1 : 0));
        if (c.filed) {
            EXPECT_EQ(StoredUrlCount(dbPath_, c.filed), 1);
        }
    }
}

// A 10,000 x 10,000 picture is read: what is sent is scaled down to 2,048.
TEST_F(QrWebTest, ATenThousandPixelPictureIsScaledDownAndRead) {
    StartWindow();
    const std::wstring path = folder_ + L"\\huge.png";
    ASSERT_TRUE(WriteFileBytes(path, QrPictureBytes(L"https://huge.example/poster", 10000)));
    std::wstring shown;
    DialogSequence sequence({{L"Vantrelix", Press(IDOK, &shown)}});
    ImportQrImageFile(g_mainWindow, path);
    EXPECT_EQ(sequence.answered(), 1u);
    EXPECT_EQ(shown, L"URL imported from QR code:\nhttps://huge.example/poster");
    EXPECT_EQ(LastUploadSize(), L"2048x2048");
}

// A code holding 4,000 characters: made through the service (a request
// address of more than 4,000 characters), read from a file and from a
// copied picture, and filed whole.
TEST_F(QrWebTest, AFourThousandCharacterTextIsMadeAndReadWhole) {
    StartWindow();
    const std::wstring url = LongUrl();
    DialogAnswer answer(kQrDialogCaption, [&](HWND dialog) { PressKey(dialog, VK_ESCAPE); });
    GenerateQrCode(g_mainWindow, url);
    EXPECT_TRUE(answer.answered()) << "the service made a picture of it";

    const std::string png = QrPictureBytes(url, 1000);
    const std::wstring path = folder_ + L"\\long.png";
    ASSERT_TRUE(WriteFileBytes(path, png));
    EXPECT_EQ(ReadQrCode(QrServiceAddress(), png), url);

    ASSERT_TRUE(PutClipboardPicture(png));
    ASSERT_TRUE(PumpUntil([&] { return EditCatalogue().allUrls.count(url) == 1 && !g_qrReadInProgress; }, 20000));
    EXPECT_EQ(StoredUrlCount(dbPath_, url), 1);
    EXPECT_EQ(EditCatalogue().allUrls.size(), 1u);
}

// A picture copied alone is read and its address filed; the same picture
// with text beside it, or copied while reading is off, is never sent.
TEST_F(QrWebTest, ACopiedPictureIsReadOnlyWhenItComesAlone) {
    StartWindow();
    const std::string png = QrPictureBytes(L"www.copied.example/", 300);
    const int readsBefore = Reads();

    ASSERT_TRUE(PutClipboardPicture(png, L"Quarter\tTotal\r\nQ1\t1200\r\n"));
    PumpFor(1500);
    g_settings.readCopiedPictures = false;
    ASSERT_TRUE(PutClipboardPicture(png));
    PumpFor(1500);
    EXPECT_EQ(Reads(), readsBefore) << "nothing was uploaded";
    EXPECT_TRUE(EditCatalogue().allUrls.empty());

    g_settings.readCopiedPictures = true;
    ASSERT_TRUE(PutClipboardPicture(png));
    ASSERT_TRUE(PumpUntil([] { return EditCatalogue().allUrls.count(L"https://www.copied.example") == 1; }, 20000));
    EXPECT_EQ(Reads(), readsBefore + 1);
    EXPECT_FALSE(g_qrReadInProgress);
    EXPECT_EQ(StoredUrlCount(dbPath_, L"https://www.copied.example"), 1);
}

// The card of a URL without an image asks the service once, and shows the
// 100-pixel image that comes back.
TEST_F(QrWebTest, TheHoverCardGetsItsImageFromTheService) {
    const std::wstring url = L"https://hover.example/page";
    ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
    SaveCatalogue();
    EditCatalogue() = AppState{};
    StartWindow();
    ASSERT_FALSE(HasQrPreview(url));
    const int made = StandInCount(L"/v1/create-qr-code/");
    const int row = RowOfUrl(url);
    ASSERT_GE(row, 0);
    ShowHoverCard(g_gridWindow, row);
    ShowHoverCard(g_gridWindow, row);
    ASSERT_TRUE(PumpUntil([&] { return HasQrPreview(url); }, 20000));
    EXPECT_EQ(StandInCount(L"/v1/create-qr-code/"), made + 1) << "asked once";
    HideHoverCard();
}

// ---- the update check -----------------------------------------------------------

class UpdateWebTest : public QrWebTest {
   protected:
    void UseEndpoint(const std::wstring& variant) { g_settings.updateService = SecureUrl(L"/" + variant); }
};

// A newer version opens the dialog; its links arrive unescaped and open.
TEST_F(UpdateWebTest, ANewerVersionOpensTheDialogWithItsLinks) {
    StartWindow();
    UseEndpoint(L"newer");
    ShellRecorder shell;
    std::wstring message;
    DialogSequence sequence({{kUpdateCaption, [&](HWND dialog) {
                                  message = ItemText(dialog, 0xFFFF);
                                  ClickButton(dialog, IDC_UPDATE_SETUP);
                              }}});
    SendMessageW(g_mainWindow, WM_COMMAND, IDM_CHECK_UPDATES, 0);
    EXPECT_EQ(sequence.answered(), 1u);
    EXPECT_EQ(message, L"Vantrelix latest version 1.4.0 is available! (current 1.3.5) Please update!");
    EXPECT_EQ(ShellRecorder::Opened(),
              std::vector<std::wstring>{L"https://downloads.example.org/Vantrelix-1.4.0-setup.exe"});
}

// Every other reply is answered with its message on demand.
TEST_F(UpdateWebTest, OtherRepliesGiveTheirMessagesOnDemand) {
    StartWindow();
    struct Case {
        std::wstring endpoint;
        const wchar_t* message;
    };
    const Case cases[] = {
        {SecureUrl(L"/equal"), L"You are already on the latest version (1.3.5)."},
        {SecureUrl(L"/older"), L"You are already on the latest version (1.3.5)."},
        {SecureUrl(L"/letters"), L"You are already on the latest version (1.3.5)."},
        {PlainUrl(L"/equal"), L"You are already on the latest version (1.3.5)."},
        {SecureUrl(L"/error"), L"Could not read version information from server."},
        {RefusedUrl(L""), L"Could not check for updates.\nPlease check your internet connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        g_settings.updateService = c.endpoint;
        std::wstring shown;
        DialogSequence sequence({{kUpdateCaption, Press(IDOK, &shown)}});
        CheckForUpdatesNow(g_mainWindow);
        EXPECT_EQ(sequence.answered(), 1u);
        EXPECT_EQ(shown, c.message);
    }
}

// A version text of 20,000 characters (within the reply's 32 KB) still gives
// a dialog that fits.
TEST_F(UpdateWebTest, AnEndlessVersionTextIsShortened) {
    StartWindow();
    UseEndpoint(L"huge");
    std::wstring message;
    DialogSequence sequence({{kUpdateCaption, [&](HWND dialog) {
                                  message = ItemText(dialog, 0xFFFF);
                                  PressKey(dialog, VK_ESCAPE);
                              }}});
    CheckForUpdatesNow(g_mainWindow);
    EXPECT_EQ(sequence.answered(), 1u);
    EXPECT_LE(message.size(), 511u);
    EXPECT_NE(message.find(L"(current 1.3.5)"), std::wstring::npos);
}

// At start-up a newer version is offered; an equal one is asked for and
// shows nothing.
TEST_F(UpdateWebTest, AtStartUpOnlyANewerVersionShowsTheDialog) {
    StartWindow();
    UseEndpoint(L"newer");
    std::wstring message;
    DialogAnswer answer(kUpdateCaption, [&](HWND dialog) {
        message = ItemText(dialog, 0xFFFF);
        PressKey(dialog, VK_ESCAPE);
    });
    CheckForUpdatesAtStartup(g_mainWindow);
    ASSERT_TRUE(PumpUntil([&] { return answer.answered(); }, 20000));
    PumpFor(200);
    EXPECT_EQ(message, L"Vantrelix latest version 1.4.0 is available! (current 1.3.5) Please update!");

    UseEndpoint(L"equal");
    const int asked = StandInCount(L"/equal/v/Vantrelix");
    UnexpectedDialogs unexpected;
    CheckForUpdatesAtStartup(g_mainWindow);
    ASSERT_TRUE(PumpUntil([&] { return StandInCount(L"/equal/v/Vantrelix") == asked + 1; }, 20000));
    PumpFor(500);
    EXPECT_TRUE(unexpected.captions().empty());
}

// The start-up check asks only when it is on and an address is set; the
// address is empty by default, and then nothing is contacted.
TEST_F(UpdateWebTest, AtStartUpNothingIsAskedWhenTheCheckIsOffOrNoAddressIsSet) {
    StartWindow();
    EXPECT_TRUE(Settings{}.updateService.empty()) << "no update address by default";
    struct Case {
        const char* name;
        bool on;
        std::wstring address;
        bool asks;
    };
    const Case cases[] = {
        {"off", false, SecureUrl(L"/newer"), false},
        {"no address", true, L"", false},
        {"on with an address", true, SecureUrl(L"/equal"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.checkForUpdates = c.on;
        g_settings.updateService = c.address;
        const int newer = StandInCount(L"/newer/v/Vantrelix"), equal = StandInCount(L"/equal/v/Vantrelix");
        UnexpectedDialogs unexpected;
        EXPECT_EQ(StartUpdateCheckIfWanted(g_mainWindow), c.asks);
        if (c.asks) {
            ASSERT_TRUE(PumpUntil([&] { return StandInCount(L"/equal/v/Vantrelix") == equal + 1; }, 20000));
        }
        PumpFor(1000);
        EXPECT_EQ(StandInCount(L"/newer/v/Vantrelix"), newer);
        EXPECT_EQ(StandInCount(L"/equal/v/Vantrelix"), equal + (c.asks ? 1 : 0));
        EXPECT_TRUE(unexpected.captions().empty());
    }
}

}  // namespace
