// Validation on capture: a copied address is filed through the real capture
// path and checked on a web worker, and its verdict arrives while the window
// goes on answering.
#include <gtest/gtest.h>

#include "WebStandIn.h"
#include "WebWindowTest.h"
#include "capture/ClipboardCapture.h"
#include "net/ValidationRuns.h"

namespace {

class ValidateOnCaptureTest : public WebWindowTest {
   protected:
    void SetUp() override {
        WebWindowTest::SetUp();
        g_settings.fetchPageTitles = false;
        g_settings.faviconService.clear();
        g_settings.validateOnCapture = true;
    }
    static std::wstring Status(const std::wstring& url) {
        auto it = g_app.validationStatus.find(url);
        return it == g_app.validationStatus.end() ? L"" : it->second;
    }
};

TEST_F(ValidateOnCaptureTest, ACopiedAddressGetsItsVerdictFromAWorker) {
    StartWebWindow();
    struct Case {
        std::wstring url;
        std::wstring verdict;
        bool slow;  // answers well after the address is filed
    };
    // The slow page answers after the address is filed: the verdict can only
    // come from a worker while this thread dispatches messages.
    const Case cases[] = {{PlainUrl(L"/slow?ms=1500&capture=1"), L"\u2714 200 OK", true},
                          {SecureUrl(L"/missing"), L"\u2718 404 Not Found", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const int asked = StandInCount(L"/slow");
        ASSERT_TRUE(SetClipboardText(nullptr, c.url));
        ASSERT_TRUE(PumpUntil([&] { return g_app.allUrls.count(c.url) == 1; }, 10000)) << "captured";
        if (c.slow) {
            EXPECT_EQ(Status(c.url), L"") << "no verdict before the page answered";
            EXPECT_TRUE(ValidationRunning());
        }
        ASSERT_TRUE(PumpUntil([&] { return !Status(c.url).empty(); }, 20000)) << "a verdict arrived";
        EXPECT_EQ(Status(c.url), c.verdict);
        if (c.slow) {
            EXPECT_EQ(StandInCount(L"/slow"), asked + 1) << "checked once";
        }
    }
}

TEST_F(ValidateOnCaptureTest, WithTheSettingOffACopiedAddressIsNotChecked) {
    g_settings.validateOnCapture = false;
    StartWebWindow();
    const std::wstring url = PlainUrl(L"/page?capture=off");
    const int asked = StandInCount(L"/page");
    ASSERT_TRUE(SetClipboardText(nullptr, url));
    ASSERT_TRUE(PumpUntil([&] { return g_app.allUrls.count(url) == 1; }, 10000));
    PumpFor(1000);
    EXPECT_EQ(Status(url), L"");
    EXPECT_FALSE(ValidationRunning());
    EXPECT_EQ(StandInCount(L"/page"), asked);
}

}  // namespace
