// The texts of the QR service and the update check that need no network:
// version order, the upload body, the request addresses, and reading the
// update reply.
#include <gtest/gtest.h>

#include <string>

#include "net/QrService.h"
#include "net/UpdateCheck.h"

namespace {

// The local version is 1.3.5 in every row. The rows show that parts compare as numbers, so
// "1.10.0" beats "1.3.5", and that "1.4" counts as 1.4.0 and is newer. A leading "v", an empty
// text, a fourth part, a suffix after the patch or a leading minus never count as newer.
TEST(UpdateVersion, OnlyAGreaterMajorMinorPatchIsNewer) {
    struct Case {
        const wchar_t* remote;
        bool newer;
    };
    const Case cases[] = {
        {L"1.3.5", false}, {L"1.3.6", true},   {L"1.4", true},     {L"2.0.0", true},  {L"1.3.4", false},
        {L"0.9.9", false}, {L"v1.4.0", false}, {L"1.10.0", true},  {L"", false},      {L"1.3.5.9", false},
        {L"1.3.5-beta", false}, {L"-1.9.9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(IsNewerVersion(c.remote, L"1.3.5"), c.newer);
    }
}

// Absent parts become 0, so "1.4" is 1.4.0. One unreadable part spoils the whole text: "x.2.3"
// gives 0.0.0, not 0.2.3.
TEST(UpdateVersion, MissingOrUnreadableNumbersReadAsZero) {
    const VersionNumber partial = ParseVersion(L"1.4");
    EXPECT_EQ(partial.major, 1);
    EXPECT_EQ(partial.minor, 4);
    EXPECT_EQ(partial.patch, 0);
    const VersionNumber letters = ParseVersion(L"x.2.3");
    EXPECT_EQ(letters.major, 0);
    EXPECT_EQ(letters.minor, 0);
    EXPECT_EQ(letters.patch, 0);
}

// The links come back with "\/" turned into "/", and a reply without a
// version gives none.
TEST(UpdateReply, LinksAreUnescapedAndMissingKeysAreEmpty) {
    // Raw literals hand ReadUpdateReply the JSON escape "\/" untouched. The portable link is
    // written with plain slashes, so both spellings must come out the same.
    const HttpBytes reply =
        R"({"version":"1.4.0","download_setup":"https:\/\/dl.example.org\/setup.exe",)"
        R"("download_portable":"https://dl.example.org/portable.zip","changelog":"https:\/\/example.org\/log"})";
    const UpdateOffer offer = ReadUpdateReply(reply);
    EXPECT_EQ(offer.version, L"1.4.0");
    EXPECT_EQ(offer.setupUrl, L"https://dl.example.org/setup.exe");
    EXPECT_EQ(offer.portableUrl, L"https://dl.example.org/portable.zip");
    EXPECT_EQ(offer.changelogUrl, L"https://example.org/log");

    // A reply that is not JSON at all leaves every field of the offer empty rather than failing.
    const UpdateOffer errorPage = ReadUpdateReply("<html><body>502 Bad Gateway</body></html>");
    EXPECT_TRUE(errorPage.version.empty());
    EXPECT_TRUE(errorPage.setupUrl.empty());
}

TEST(UpdateReply, TheAddressIsEmptyUntilOneIsSet) {
    EXPECT_EQ(UpdateRequestUrl(L""), L"");
    EXPECT_EQ(UpdateRequestUrl(L"updates.example.org"), L"https://updates.example.org/v/Vantrelix");
    EXPECT_EQ(UpdateRequestUrl(L"http://127.0.0.1:8080/"), L"http://127.0.0.1:8080/v/Vantrelix");
}

// Each row pairs a setting with the base address built from it. A trailing slash is dropped, and a
// setting of only slashes leaves nothing.
TEST(QrServiceText, ServiceAddressTakesAHostOrAnAddressWithItsScheme) {
    struct Case {
        const wchar_t* setting;
        const wchar_t* address;
    };
    const Case cases[] = {
        {L"api.qrserver.com", L"https://api.qrserver.com"},
        {L"https://qr.example.org/", L"https://qr.example.org"},
        {L"http://127.0.0.1:8443", L"http://127.0.0.1:8443"},
        {L"", L""},
        {L"///", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(ServiceAddress(c.setting), c.address);
    }
}

// The size is written twice as width x height. The data is percent-encoded, so ":" becomes %3A,
// "/" becomes %2F and a space becomes %20. An empty base address gives an empty URL.
TEST(QrServiceText, CreateUrlAsksForAPngOfThePercentEncodedText) {
    EXPECT_EQ(QrCreateUrl(L"https://qr.example.org", L"https://a.example/x y", 256),
              L"https://qr.example.org/v1/create-qr-code/?size=256x256&format=png&data="
              L"https%3A%2F%2Fa.example%2Fx%20y");
    EXPECT_EQ(QrCreateUrl(L"https://qr.example.org", L"a", 100),
              L"https://qr.example.org/v1/create-qr-code/?size=100x100&format=png&data=a");
    EXPECT_EQ(QrCreateUrl(L"", L"a", 100), L"");
}

// A PNG of n bytes travels in a body of n + 149 bytes: the form field
// "file" named "qr.png", between two boundary lines.
TEST(QrServiceText, ReadBodyWrapsThePngInOneFormField) {
    // The length of 14 is given explicitly because the two NUL bytes would end a C string early.
    // The 14 bytes are the 8-byte signature, 2 NULs and "body".
    const PictureBytes png("\x89PNG\r\n\x1a\n\0\0body", 14);
    const PictureBytes body = QrReadBody(png);
    // The 149 fixed bytes are the 118-byte head (27 for the boundary line, 64 for the disposition
    // line, 27 for the type line and blank line) plus the 31-byte closing boundary.
    EXPECT_EQ(body.size(), png.size() + 149);
    const std::string head =
        "------VantrelixQrBoundary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"qr.png\"\r\n"
        "Content-Type: image/png\r\n\r\n";
    EXPECT_EQ(body.substr(0, head.size()), head);
    EXPECT_EQ(body.substr(head.size(), png.size()), png);
    EXPECT_EQ(body.substr(head.size() + png.size()), "\r\n------VantrelixQrBoundary--\r\n");
    // An empty picture still gets the whole 149-byte frame.
    EXPECT_EQ(QrReadBody("").size(), 149u);
}

// Only the pair "\/" turns into "/". Other escapes such as "\n" and "\\" stay as two characters,
// and a lone backslash at the end is kept.
TEST(QrServiceText, UnescapeSlashesUndoesOnlyEscapedSlashes) {
    EXPECT_EQ(UnescapeSlashes(L"https:\\/\\/example.com\\/a"), L"https://example.com/a");
    EXPECT_EQ(UnescapeSlashes(L"a\\nb\\\\"), L"a\\nb\\\\");
    EXPECT_EQ(UnescapeSlashes(L"\\"), L"\\");
    EXPECT_EQ(UnescapeSlashes(L""), L"");
}

}  // namespace
