// Only web addresses reach the shell: anything else handed to ShellExecuteW
// could start a program or open a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/WebLink.h"

namespace {

std::vector<std::wstring> g_opened;

bool RecordOpen(HWND, const std::wstring& address) {
    g_opened.push_back(address);
    return true;
}

// Puts the recorder in the shell's place for one test.
class ShellRecorder {
   public:
    ShellRecorder() : previous_(SetShellOpenFunction(RecordOpen)) { g_opened.clear(); }
    ~ShellRecorder() { SetShellOpenFunction(previous_); }

   private:
    ShellOpenFunction previous_;
};

struct AddressCase {
    std::wstring address;
    bool web;
    std::wstring host;
};

const AddressCase kAddresses[] = {
    {L"https://vantrelix.example.org/", true, L"vantrelix.example.org"},
    {L"http://example.com", true, L"example.com"},
    {L"HTTPS://Example.COM/Path?q=1#top", true, L"Example.COM"},
    {L"https://user:secret@example.com:8443/x", true, L"example.com"},
    {L"https://[2001:db8::1]:443/", true, L"[2001:db8::1]"},
    {L"https://example.com?x", true, L"example.com"},
    {L"https://", false, L""},
    {L"https:///path", false, L""},
    {L"https://:80/", false, L""},
    {L"", false, L""},
    {L"example.com", false, L""},
    {L"www.example.com", false, L""},
    {L"ftp://example.com/", false, L""},
    {L"file:///C:/Windows/notepad.exe", false, L""},
    {L"C:\\Windows\\System32\\calc.exe", false, L""},
    {L"javascript:alert(1)", false, L""},
    {L"mailto:someone@example.com", false, L""},
    {L"https://example.com/a b", false, L""},
    {L"https://example.com/\"quoted\"", false, L""},
    {L"https://example.com/\n", false, L""},
    {L"https://example.com/a|b", false, L""},
    {L" https://example.com/", false, L""},
    {L"https://" + std::wstring(3000, L'a') + L".com", false, L""},
};

}  // namespace

TEST(WebLink, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(testing::PrintToString(c.address.substr(0, 60)));
        EXPECT_EQ(IsWebAddress(c.address), c.web);
        EXPECT_EQ(HostOfWebAddress(c.address), c.host);
    }
}

TEST(WebLink, OpeningHandsOnlyWebAddressesToTheShell) {
    ShellRecorder recorder;
    std::vector<std::wstring> expected;
    for (const AddressCase& c : kAddresses) {
        EXPECT_EQ(OpenWebAddress(nullptr, c.address), c.web)
            << testing::PrintToString(c.address.substr(0, 60));
        if (c.web) expected.push_back(c.address);
    }
    EXPECT_EQ(g_opened, expected);
}
