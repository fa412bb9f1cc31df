#include "net/QrService.h"

#include "net/HttpClient.h"
#include "settings/Settings.h"

namespace {

// Reading a large picture takes the service longer than a download.
constexpr DWORD kQrReadTimeoutMs = 10000;
// The whole upload of a picture of up to 4 MB and its reading, on a slow
// line: far longer than a page may take, still an end.
constexpr DWORD kQrReadDeadlineMs = 90000;
constexpr DWORD kQrReplyByteLimit = 65536;

// Services answer a picture without a code with "data":null; the picker
// would then take the next quoted text (the error's key) for the decoded
// text. Only a string value counts.
bool DataIsText(const HttpBytes& reply) {
    const size_t key = reply.find("\"data\"");
    if (key == HttpBytes::npos) return false;
    size_t at = reply.find_first_not_of(" \t\r\n", key + 6);
    if (at == HttpBytes::npos || reply[at] != ':') return false;
    at = reply.find_first_not_of(" \t\r\n", at + 1);
    return at != HttpBytes::npos && reply[at] == '"';
}

}  // namespace

std::wstring ServiceAddress(const std::wstring& setting) {
    std::wstring address = setting;
    while (!address.empty() && address.back() == L'/') address.pop_back();
    if (address.empty()) return {};
    if (address.find(L"://") == std::wstring::npos) address = L"https://" + address;
    return address;
}

std::wstring QrServiceAddress() { return ServiceAddress(g_settings.qrService); }

std::wstring QrCreateUrl(const std::wstring& service, const std::wstring& text, int size) {
    if (service.empty()) return {};
    const std::wstring side = std::to_wstring(size);
    return service + L"/v1/create-qr-code/?size=" + side + L"x" + side + L"&format=png&data=" + PercentEncode(text);
}

PictureBytes QrReadBody(const PictureBytes& png) {
    PictureBytes body;
    body.reserve(png.size() + 149);
    body += "--";
    body += kQrBoundary;
    body += "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"qr.png\"\r\nContent-Type: image/png\r\n\r\n";
    body += png;
    body += "\r\n--";
    body += kQrBoundary;
    body += "--\r\n";
    return body;
}

std::wstring UnescapeSlashes(const std::wstring& value) {
    std::wstring result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == L'\\' && i + 1 < value.size() && value[i + 1] == L'/') continue;
        result += value[i];
    }
    return result;
}

PictureBytes FetchQrPicture(const std::wstring& service, const std::wstring& text, int size) {
    const std::wstring address = QrCreateUrl(service, text, size);
    if (address.empty()) return {};
    if (address.size() <= kMaxQrGetUrlLength) return HttpGet(address, kQrImageByteLimit);
    // A long text does not fit in an address: the same fields go as a form.
    HttpRequest request;
    request.url = service + L"/v1/create-qr-code/";
    request.method = L"POST";
    request.headers = L"Content-Type: application/x-www-form-urlencoded\r\n";
    const std::wstring form = address.substr(request.url.size() + 1);  // after the "?"
    request.body.assign(form.begin(), form.end());                      // ASCII: percent-encoded
    request.maxBytes = kQrImageByteLimit;
    return HttpSend(request).body;
}

std::wstring ReadQrCode(const std::wstring& service, const PictureBytes& png) {
    if (png.empty() || service.empty()) return {};
    HttpRequest request;
    request.url = service + L"/v1/read-qr-code/";
    request.method = L"POST";
    request.headers = std::wstring(L"Content-Type: multipart/form-data; boundary=") +
                      std::wstring(kQrBoundary, kQrBoundary + sizeof kQrBoundary - 1) + L"\r\n";
    request.body = QrReadBody(png);
    request.maxBytes = kQrReplyByteLimit;
    request.timeoutMs = kQrReadTimeoutMs;
    request.deadlineMs = kQrReadDeadlineMs;
    const HttpResponse response = HttpSend(request);
    if (response.body.empty() || !DataIsText(response.body)) return {};
    return UnescapeSlashes(JsonPickString(response.body, "data"));
}
