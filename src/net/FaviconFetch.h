#pragma once
// Page titles and favicons fetched in the background. A URL without a title
// gets the title of its page; a host without an icon gets one from the
// favicon service (one request per host, however many of its URLs arrive).
// The downloads run on the web workers; their results are applied on the GUI
// thread in batches: one grid refresh per batch, and a save when the last
// title has come or at most every ten seconds while they stream in.
#include <windows.h>

#include <string>

// Queues what the URL lacks: its page title (`titled` says whether the
// catalogue holds one), its host's icon. Called for every URL that enters
// the catalogue.
void StartFaviconFetch(const std::wstring& url, bool titled);

// The blocking forms, for the in-place URL editor, which waits for both
// before it saves: the URL's title (fetched and stored when it has none;
// with title downloads off, the URL itself, neither fetched nor stored) and
// its domain's favicon index (0, the default icon, when there is none).
std::wstring FetchTitleNow(const std::wstring& url);
int FetchFaviconNow(const std::wstring& url);

// "https://SERVICE/s2/favicons?domain=DOMAIN&sz=16" for the configured
// service (a setting value with a scheme is used as it is); empty when the
// service is set empty, which turns icon downloads off.
std::wstring FaviconRequestUrl(const std::wstring& domain);

// The GUI thread's receiver of WM_FETCH_DONE: keeps the result for the next
// batch.
void OnFetchDone(LPARAM lParam);
// Applies the results received so far now (at exit, where the closing save
// keeps them).
void ApplyFetchResults();
// Forgets what is on its way and what waits to be applied: the window that
// would receive it is going.
void ForgetFetchesInFlight();
// URLs and hosts whose downloads are on their way.
size_t TitlesInFlight();
size_t HostsInFlight();
