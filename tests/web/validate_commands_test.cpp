// The validation commands on the real window: one URL at once with its
// message, many on the workers with progress and cancel, and the deletion of
// the invalid ones.
#include <gtest/gtest.h>

#include "CatalogueCommandTest.h"
#include "DialogAnswer.h"
#include "WebStandIn.h"
#include "WebWindowTest.h"
#include "WindowPings.h"
#include "grid/StatusBar.h"
#include "model/Undo.h"
#include "net/ValidationRuns.h"
#include "net/WebWorkers.h"
#include "ui/CommandIds.h"
#include "url_text_support.h"

namespace {

class ValidateCommandsTest : public WebWindowTest {
   protected:
    void SetUp() override {
        WebWindowTest::SetUp();
        g_settings.fetchPageTitles = false;
        g_settings.faviconService.clear();
    }
    void AddAll(const std::vector<std::wstring>& urls) {
        for (const auto& url : urls) ASSERT_TRUE(AddUrlToGroup(DefaultGroupId(), url));
        RefreshGrid();
    }
    void Command(UINT id) { SendMessageW(g_mainWindow, WM_COMMAND, id, 0); }
    static void Yes(HWND dialog) { ClickButton(dialog, IDYES); }
    static std::wstring Status(const std::wstring& url) {
        auto it = EditCatalogue().validationStatus.find(url);
        return it == EditCatalogue().validationStatus.end() ? L"(none)" : it->second;
    }
};

TEST_F(ValidateCommandsTest, OneSelectedUrlIsCheckedAtOnceAndItsVerdictShown) {
    StartWebWindow();
    const std::wstring url = SecureUrl(L"/missing");
    AddAll({url});
    g_grid.selectedUrls = {url};
    std::wstring shown;
    DialogAnswer answer(L"Vantrelix Validate URL", Press(IDOK, &shown));
    Command(IDM_VALIDATE_URL);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(Status(url), L"\u2718 404 Not Found");
    EXPECT_NE(shown.find(L"URL validation failed."), std::wstring::npos) << shown;
    EXPECT_NE(shown.find(L"404 Not Found"), std::wstring::npos) << shown;
}

TEST_F(ValidateCommandsTest, ASelectionOfSeveralIsCheckedOnTheWorkers) {
    StartWebWindow();
    const std::vector<std::wstring> urls = {PlainUrl(L"/page"), SecureUrl(L"/broken"), RefusedUrl(L"/x"),
                                            L"mailto:someone@mail.example"};
    AddAll(urls);
    EditCatalogue().validationStatus[urls[3]] = L"\u2718 left from before";
    g_grid.selectedUrls = {urls.begin(), urls.end()};
    Command(IDM_VALIDATE_URL);
    EXPECT_TRUE(ValidationRunning()) << "the command returns while the checks run";
    ASSERT_TRUE(PumpUntil([] { return !ValidationRunning(); }, 20000));
    EXPECT_EQ(Status(urls[0]), L"\u2714 200 OK");
    EXPECT_EQ(Status(urls[1]), L"\u2718 500 Internal Server Error");
    EXPECT_EQ(Status(urls[2]), L"\u2718 Unreachable");
    EXPECT_EQ(Status(urls[3]), L"(none)") << "a scheme that cannot be checked has no verdict";
}

// The slow server answers each request after 300 ms: eight workers need
// about forty seconds for all of them, so the run is still going while the
// window is driven and then cancelled.
TEST_F(ValidateCommandsTest, ValidateAllOverAThousandUrlsKeepsTheWindowAnsweringShowsProgressAndCancels) {
    StartWebWindow();
    std::vector<std::wstring> urls;
    for (int i = 0; i < 1000; ++i) urls.push_back(PlainUrl(L"/slow?ms=300&i=" + std::to_wstring(i)));
    AddAll(urls);
    {
        DialogAnswer answer(L"Vantrelix Validate All", Yes);
        Command(IDM_VALIDATE_ALL);
        ASSERT_TRUE(answer.answered());
    }
    ASSERT_TRUE(ValidationRunning());
    EXPECT_EQ(ValidationTotal(), 1000u);

    // While the run goes on, the window answers pings from another thread,
    // and a part of the grid made invalid is painted again.
    {
        WindowPings pings(g_mainWindow);
        PaintCounter painted(g_gridWindow);
        ASSERT_TRUE(PumpUntil([] { return ValidationDone() >= 24; }, 20000));
        InvalidateRect(g_gridWindow, nullptr, FALSE);
        EXPECT_TRUE(PumpUntil([&] { return painted.paints() > 0; }, 5000)) << "WM_PAINT reached the grid";
        PumpFor(1000);
        pings.Stop();
        EXPECT_TRUE(ValidationRunning()) << "all of it happened during the run";
        EXPECT_GT(pings.answered(), 0);
        // A liveness fact, not a speed goal: on two shared cores a ping may
        // miss its 100 ms now and then, but most are answered.
        EXPECT_LE(pings.unanswered() * 4, pings.answered() + pings.unanswered())
            << pings.unanswered() << " of " << pings.answered() + pings.unanswered() << " pings unanswered";
    }
    PumpFor(400);  // the next batch reaches the status bar
    const std::wstring progress = StatusSlotText(0);
    EXPECT_EQ(progress.rfind(L"Validating ", 0), 0u) << progress;
    EXPECT_NE(progress.find(L" of 1000 URLs"), std::wstring::npos) << progress;
    EXPECT_LE(WebWorkerThreads(), kWebWorkerCount);

    // Input is handled while the run goes on: the focus moves down a row.
    g_grid.focusRow = 0;
    SendMessageW(g_gridWindow, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(g_grid.focusRow, 1);
    ASSERT_TRUE(ValidationRunning());

    SendMessageW(g_gridWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(ValidationRunning());
    const size_t stored = EditCatalogue().validationStatus.size();
    PumpFor(1500);  // what was in flight ends and is dropped
    EXPECT_EQ(EditCatalogue().validationStatus.size(), stored) << "nothing is stored after the cancel";
    EXPECT_LT(stored, 1000u);
    EXPECT_GT(stored, 0u);
    for (const auto& [url, status] : EditCatalogue().validationStatus) EXPECT_EQ(status, L"\u2714 200 OK") << url;
    EXPECT_LT(StandInCount(L"/slow"), 200) << "queued URLs are not checked after the cancel";
    EXPECT_EQ(StatusSlotText(0).find(L"Validating"), std::wstring::npos) << StatusSlotText(0);
}

TEST_F(ValidateCommandsTest, ValidateAllWhileARunGoesOffersToStopIt) {
    StartWebWindow();
    std::vector<std::wstring> urls;
    for (int i = 0; i < 100; ++i) urls.push_back(PlainUrl(L"/slow?ms=300&stop=" + std::to_wstring(i)));
    AddAll(urls);
    {
        DialogAnswer answer(L"Vantrelix Validate All", Yes);
        Command(IDM_VALIDATE_ALL);
    }
    ASSERT_TRUE(ValidationRunning());
    std::wstring asked;
    {
        DialogAnswer answer(L"Vantrelix Validate All", Press(IDYES, &asked));
        Command(IDM_VALIDATE_ALL);
    }
    EXPECT_NE(asked.find(L"Stop it?"), std::wstring::npos) << asked;
    EXPECT_FALSE(ValidationRunning());
}

TEST_F(ValidateCommandsTest, DeleteInvalidUrlsRemovesOnlyCrossedUrlsAsOneUndoStep) {
    StartWebWindow();
    const std::vector<std::wstring> urls = {PlainUrl(L"/page"), PlainUrl(L"/missing"), SecureUrl(L"/broken"),
                                            L"mailto:someone@mail.example"};
    AddAll(urls);
    g_grid.selectedUrls = {urls.begin(), urls.end()};
    Command(IDM_VALIDATE_URL);
    ASSERT_TRUE(PumpUntil([] { return !ValidationRunning(); }, 20000));

    std::wstring asked;
    {
        DialogAnswer answer(L"Vantrelix Delete Invalid URLs", Press(IDYES, &asked));
        Command(IDM_DELETE_INVALID);
    }
    EXPECT_NE(asked.find(L"Delete 2 invalid URL(s)?"), std::wstring::npos) << asked;
    EXPECT_EQ(EditCatalogue().allUrls.count(urls[0]), 1u);
    EXPECT_EQ(EditCatalogue().allUrls.count(urls[1]), 0u);
    EXPECT_EQ(EditCatalogue().allUrls.count(urls[2]), 0u);
    EXPECT_EQ(EditCatalogue().allUrls.count(urls[3]), 1u) << "an address that cannot be checked is never deleted";
    EXPECT_EQ(StoredUrlCount(dbPath_, urls[1]), 0);

    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().allUrls.size(), 4u);

    std::wstring told;
    EditCatalogue().validationStatus.clear();
    EditCatalogue().validationStatus[urls[0]] = L"\u2714 200 OK";
    {
        DialogAnswer answer(L"Vantrelix", Press(IDOK, &told));
        Command(IDM_DELETE_INVALID);
    }
    EXPECT_NE(told.find(L"No invalid URLs found."), std::wstring::npos) << told;
}

}  // namespace
