#pragma once
#include <string>

// Asks the URL's server for its HTTP status (5000 ms timeouts, no body read)
// and returns the verdict shown in the "Valid" column: "✔ 200 OK",
// "✘ 404 Not Found", "✘ Unreachable", "✘ Connection Error", or "✔ OK" for an
// ftp URL that opens without an HTTP status. A URL whose scheme WinINet cannot
// check (mailto:, ftps:, a bare text) gets no verdict: empty, "not checked",
// never "invalid". Blocks; call it from a worker where many URLs are checked.
std::wstring ValidateUrl(const std::wstring& url);

// True when ValidateUrl gives a verdict for this URL at all.
bool CanValidateUrl(const std::wstring& url);

// True when the verdict marks the URL invalid (it begins with "✘").
bool IsInvalidVerdict(const std::wstring& status);
