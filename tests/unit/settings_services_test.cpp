// The hosts of outside services are settings of their own, so that users can
// self-host and tests can point them at a local server.
#include "settings_ini_support.h"

TEST_F(SettingsFileTest, FaviconServiceIsReadFromItsKeyWithThePublicServiceAsDefault) {
    struct Case {
        const char* name;
        std::wstring file;
        std::wstring expected;
    };
    const Case cases[] = {
        {"missing key", L"[General]\nDarkMode=1\n", L"www.google.com"},
        {"a host of one's own", L"[Services]\nFaviconService=icons.example.org\n", L"icons.example.org"},
        {"an address with scheme and port", L"[Services]\nFaviconService=http://127.0.0.1:8080\n",
         L"http://127.0.0.1:8080"},
        {"set empty on purpose", L"[Services]\nFaviconService=\n", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIniText(c.file);
        g_settings.faviconService = L"left over";
        LoadSettings();
        EXPECT_EQ(g_settings.faviconService, c.expected);
    }
}

TEST_F(SettingsFileTest, PageTitleFetchingIsOnUnlessTurnedOff) {
    const std::pair<std::wstring, bool> cases[] = {
        {L"[General]\nDarkMode=1\n", true},
        {L"[Services]\nFetchPageTitles=0\n", false},
        {L"[Services]\nFetchPageTitles=1\n", true},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(std::string(file.begin(), file.end()));
        WriteIniText(file);
        g_settings.fetchPageTitles = !expected;
        LoadSettings();
        EXPECT_EQ(g_settings.fetchPageTitles, expected);
    }
}

// The QR service has the public one as default; the update address is empty
// until one is set (the start-up check then does nothing); copied pictures
// are read unless turned off.
TEST_F(SettingsFileTest, QrServiceUpdateAddressAndPictureReadingHaveTheirKeys) {
    struct Case {
        const char* name;
        std::wstring file;
        std::wstring qrService;
        std::wstring updateService;
        bool readCopiedPictures;
    };
    const Case cases[] = {
        {"missing keys", L"[General]\nDarkMode=1\n", L"api.qrserver.com", L"", true},
        {"services of one's own",
         L"[Services]\nQrService=http://127.0.0.1:8443\nUpdateService=updates.example.org\nReadCopiedPictures=0\n",
         L"http://127.0.0.1:8443", L"updates.example.org", false},
        {"QR service set empty on purpose", L"[Services]\nQrService=\n", L"", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIniText(c.file);
        g_settings.qrService = L"left over";
        g_settings.updateService = L"left over";
        g_settings.readCopiedPictures = !c.readCopiedPictures;
        LoadSettings();
        EXPECT_EQ(g_settings.qrService, c.qrService);
        EXPECT_EQ(g_settings.updateService, c.updateService);
        EXPECT_EQ(g_settings.readCopiedPictures, c.readCopiedPictures);
    }
}
