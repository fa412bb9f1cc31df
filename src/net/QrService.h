#pragma once
// The QR code web service: it makes QR pictures of texts and reads the text
// of QR codes in pictures. Its address is the setting Services/QrService.
#include <windows.h>

#include <string>

#include "net/QrPicture.h"

// The byte limit of a QR picture downloaded from the service.
inline constexpr DWORD kQrImageByteLimit = 65536;

// "https://" and the host, or the setting as it stands when it names its own
// scheme (a service of one's own on http://127.0.0.1:PORT); no trailing "/".
// Empty when the setting is empty.
std::wstring ServiceAddress(const std::wstring& setting);
// The address of the QR service as set now. Workers are handed it when they
// are queued: they never read the settings themselves.
std::wstring QrServiceAddress();

// The request for a `size` x `size` PNG picture of the text; empty when no
// service is given.
std::wstring QrCreateUrl(const std::wstring& service, const std::wstring& text, int size);

// The multipart body that uploads PNG bytes as the form field "file".
PictureBytes QrReadBody(const PictureBytes& png);
inline constexpr char kQrBoundary[] = "----VantrelixQrBoundary";

// A JSON value with every "\/" turned back into "/".
std::wstring UnescapeSlashes(const std::wstring& value);

// Downloads the PNG picture of the text (size x size) from the service;
// empty on any failure. Callable from any thread. A request address longer
// than kMaxQrGetUrlLength (the longest address WinINet takes apart) is sent
// as a POST of the same fields instead.
inline constexpr size_t kMaxQrGetUrlLength = 2048;
PictureBytes FetchQrPicture(const std::wstring& service, const std::wstring& text, int size);

// Sends PNG bytes to the service and returns the text of the QR code in
// them; empty when nothing was decoded or on any failure. Blocks for up to
// the service's timeouts; callable from any thread.
std::wstring ReadQrCode(const std::wstring& service, const PictureBytes& png);
