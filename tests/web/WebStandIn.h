#pragma once
// The local web stand-in (tests/servers/web_stand_in.py), started around this
// test program by tests/servers/with-web-servers.sh.
#include <string>

// "http://127.0.0.1:PORT" + path, and the same over HTTPS; a URL whose port
// refuses connections.
std::wstring PlainUrl(const std::wstring& path);
std::wstring SecureUrl(const std::wstring& path);
std::wstring RefusedUrl(const std::wstring& path);
// "ftp://127.0.0.1:PORT" + path on the FTP stand-in (tests/servers/ftp_stand_in.py).
std::wstring FtpUrl(const std::wstring& path);
// "127.0.0.1:PORT" of the plain and the secure server.
std::wstring PlainHost();
std::wstring SecureHost();
// How often the stand-in was asked for `key` (a path, "favicon:DOMAIN" or
// "POST path"); -1 when it could not be asked.
int StandInCount(const std::wstring& key);
