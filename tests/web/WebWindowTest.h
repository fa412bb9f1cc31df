#pragma once
// The real main window with downloads on, pointed at the local stand-in: page
// titles from wherever the URL points, icons from its favicon service.
#include <string>

#include "GuiFixture.h"

class WebWindowTest : public MainWindowTest {
   protected:
    void SetUp() override;
    // Starts the window as a fresh process would: empty catalogue, no icon
    // known yet, and every URL that enters the catalogue starts its downloads.
    void StartWebWindow();
    // Waits until no title and no icon is on its way and the last results
    // are applied.
    bool WaitForFetches(DWORD timeoutMs = 20000);
    // The title column of the URL's row in the database; "(none)" without a row.
    std::wstring StoredTitle(const std::wstring& url);
    // The hosts in the favicons table, in order.
    std::wstring StoredIconHosts();
};
