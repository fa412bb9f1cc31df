#include "WebStandIn.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>
#include <gdiplus.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "net/HttpClient.h"

namespace {

std::wstring Env(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

// The throw-away CA of this run is trusted for the duration of the run only,
// in this Wine prefix's root store, and taken out again at the end.
class TrustedTestCa : public testing::Environment {
   public:
    void SetUp() override {
        const std::wstring path = Env(L"VANTRELIX_TEST_CA");
        ASSERT_FALSE(path.empty()) << "run through tests/servers/with-web-servers.sh";
        std::ifstream file(std::filesystem::path(path), std::ios::binary);
        std::vector<BYTE> der((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(der.empty());
        // Wine keeps the machine's trusted roots in the registry (where it
        // also copies the host's roots); a certificate written there is in
        // the root store of every chain built afterwards.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRootKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_REG, 0, 0, 0, key);
        RegCloseKey(key);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), (DWORD)der.size(),
                                                     CERT_STORE_ADD_REPLACE_EXISTING, nullptr));
        CertCloseStore(root, 0);
        der_ = der;
        // Icons are decoded with GDI+, which the program starts in its entry
        // function; these tests start it here.
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override {
        HKEY key = nullptr;
        if (!der_.empty() && RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRootKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_REG, 0, 0, 0, key);
            RegCloseKey(key);
            if (PCCERT_CONTEXT cert = root ? CertCreateCertificateContext(X509_ASN_ENCODING, der_.data(),
                                                                           (DWORD)der_.size())
                                           : nullptr) {
                if (PCCERT_CONTEXT stored = CertFindCertificateInStore(root, X509_ASN_ENCODING, 0,
                                                                        CERT_FIND_EXISTING, cert, nullptr))
                    CertDeleteCertificateFromStore(stored);
                CertFreeCertificateContext(cert);
            }
            if (root) CertCloseStore(root, 0);
        }
        if (gdiplus_) Gdiplus::GdiplusShutdown(gdiplus_);
    }

   private:
    static constexpr wchar_t kRootKey[] = L"Software\\Microsoft\\SystemCertificates\\Root";
    std::vector<BYTE> der_;
    ULONG_PTR gdiplus_ = 0;
};

[[maybe_unused]] testing::Environment* const g_trustedCa = testing::AddGlobalTestEnvironment(new TrustedTestCa);

}  // namespace

std::wstring PlainHost() { return Env(L"VANTRELIX_TEST_HTTP"); }
std::wstring SecureHost() { return Env(L"VANTRELIX_TEST_HTTPS"); }
std::wstring PlainUrl(const std::wstring& path) { return L"http://" + PlainHost() + path; }
std::wstring SecureUrl(const std::wstring& path) { return L"https://" + SecureHost() + path; }
std::wstring RefusedUrl(const std::wstring& path) { return L"http://" + Env(L"VANTRELIX_TEST_REFUSED") + path; }
std::wstring FtpUrl(const std::wstring& path) { return L"ftp://" + Env(L"VANTRELIX_TEST_FTP") + path; }

int StandInCount(const std::wstring& key) {
    HttpBytes reply = HttpGet(PlainUrl(L"/_count?key=" + PercentEncode(key)), 64);
    if (reply.empty()) return -1;
    return std::atoi(reply.c_str());
}
