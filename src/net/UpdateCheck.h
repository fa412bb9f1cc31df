#pragma once
// The update check: the update endpoint (the setting Services/UpdateService)
// names the newest version; a newer one than ours is offered in a small
// dialog with links to its downloads and its change log.
#include <windows.h>

#include <string>

#include "net/HttpClient.h"

inline constexpr wchar_t kUpdateCaption[] = L"Vantrelix Update";
inline constexpr DWORD kUpdateReplyByteLimit = 32768;
inline constexpr WORD IDC_UPDATE_SETUP = 601;
inline constexpr WORD IDC_UPDATE_PORTABLE = 602;
inline constexpr WORD IDC_UPDATE_CHANGELOG = 603;

struct VersionNumber {
    int major = 0, minor = 0, patch = 0;
};
// Reads "major.minor.patch" as "%d.%d.%d" does: what is missing or
// unreadable stays 0.
VersionNumber ParseVersion(const std::wstring& text);
bool IsNewerVersion(const std::wstring& remote, const std::wstring& current);

// What the endpoint offers. The links come with "\/" turned back into "/".
struct UpdateOffer {
    std::wstring version;
    std::wstring setupUrl;
    std::wstring portableUrl;
    std::wstring changelogUrl;
};
UpdateOffer ReadUpdateReply(const HttpBytes& reply);

// The endpoint's address for the setting: its host (or address with scheme)
// and "/v/Vantrelix"; empty when no update address is set.
std::wstring UpdateRequestUrl(const std::wstring& setting);

// "Vantrelix latest version %s is available! (current %s) Please update!",
// with an over-long version shortened so that it fits 511 characters.
std::wstring UpdateMessage(const std::wstring& remoteVersion);

// The dialog offering the version; each dialog keeps its own links, so two
// checks at once never mix theirs. Returns the button that closed it.
INT_PTR ShowUpdateDialog(HWND owner, const UpdateOffer& offer);

// "Check for Updates...": asks now, on the GUI thread, and says what came of it.
void CheckForUpdatesNow(HWND owner);

// The check at start-up: asked on a web worker, nothing said unless a newer
// version exists, which is then posted to `window` as WM_UPDATE_FOUND.
// Does nothing when no update address is set.
void CheckForUpdatesAtStartup(HWND window);
// The start-up's call: the check above when it is turned on (the setting
// checkForUpdates) and an update address is set. True when it asked.
bool StartUpdateCheckIfWanted(HWND window);
inline constexpr UINT WM_UPDATE_FOUND = WM_USER + 6;
// The GUI thread's side of WM_UPDATE_FOUND: shows the dialog for the offer.
void OnUpdateFound(HWND window, LPARAM lParam);
