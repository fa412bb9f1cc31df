#include "net/FaviconFetch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/WorkerPayloads.h"
#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "model/UrlTextChanges.h"
#include "net/HttpClient.h"
#include "net/PageTitle.h"
#include "net/WebWorkers.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "storage/FaviconStore.h"
#include "storage/FetchedWrites.h"
#include "ui/FaviconImages.h"
#include "ui/GdiplusSession.h"

namespace {

constexpr DWORD kTitleBytes = 8192;
constexpr DWORD kFaviconBytes = 32768;
// Results are gathered this long before they are applied together.
constexpr UINT kBatchDelayMs = 300;
// A batch this large is applied at once, without waiting for the timer.
constexpr size_t kBatchLimit = 500;
// While titles stream in, they (and the icons) are written at most this
// often, by the writer thread; the batch that empties the stream always
// writes.
constexpr ULONGLONG kSaveIntervalMs = 10000;
// The window must keep answering while thousands of results arrive: one turn
// of applying them takes about this long, and what is left waits for the
// next turn, a moment later.
constexpr double kApplyTurnMs = 8;
constexpr UINT kNextTurnMs = 10;
// Rebuilding the grid's rows costs tens of milliseconds at 100,000 URLs: while
// results stream in, the grid shows them at most this often.
constexpr ULONGLONG kRowsRefreshMs = 250;
// Preparing a write looks each title's stored row up; a long backlog goes
// out in parts of this many, a few milliseconds each at 100,000 URLs.
constexpr size_t kTitlesPerWrite = 500;

// One download's result, handed from a worker to the GUI thread.
struct FetchJob {
    std::wstring url;
    std::wstring domain;
    bool needTitle = false;
    bool needFavicon = false;
    std::wstring title;        // extracted on the worker; empty when none was found
    std::string faviconBytes;  // empty when nothing came
    FaviconPixels icon;        // decoded on the worker; empty when no image came
};

// GUI thread only.
std::set<std::wstring> g_titlesInFlight;
std::set<std::wstring> g_hostsInFlight;
std::vector<std::unique_ptr<FetchJob>> g_received;
UINT_PTR g_batchTimer = 0;
std::vector<std::wstring> g_unsavedTitles;  // URLs whose fetched title is not saved yet
std::vector<std::pair<std::wstring, std::string>> g_unstoredIcons;  // host, image bytes
ULONGLONG g_lastSave = 0;
bool g_writingOut = false;  // a due write goes out part by part until nothing is left
bool g_rowsStale = false;   // titles applied that the grid's rows do not show yet
bool g_iconsStale = false;  // icons applied that the grid has not painted yet
ULONGLONG g_lastRowsRefresh = 0;

std::wstring TitleOrUrl(const std::wstring& title, const std::wstring& url) { return title.empty() ? url : title; }

void QueueTitle(const std::wstring& url) {
    g_titlesInFlight.insert(url);
    QueueWebJob(WebJobPriority::Title, [window = WebResultWindow(), url] {
        auto job = std::make_unique<FetchJob>();
        job->url = url;
        job->needTitle = true;
        job->title = ExtractPageTitle(HttpGet(url, kTitleBytes));
        PostWorkerPayload(window, WM_FETCH_DONE, std::move(job));
    });
}

void QueueFavicon(const std::wstring& domain, const std::wstring& request) {
    g_hostsInFlight.insert(domain);
    QueueWebJob(WebJobPriority::Favicon, [window = WebResultWindow(), domain, request] {
        auto job = std::make_unique<FetchJob>();
        job->domain = domain;
        job->needFavicon = true;
        job->faviconBytes = HttpGet(request, kFaviconBytes);
        // Decoding costs milliseconds per icon: here, not on the GUI thread.
        // The session keeps GDI+ up while the window may be closing.
        {
            GdiplusSession gdiplus;
            job->icon = DecodeFavicon(job->faviconBytes);
        }
        PostWorkerPayload(window, WM_FETCH_DONE, std::move(job));
    });
}

// A title the user typed (or undo brought back) while the download ran
// stays: only a URL that is still in the catalogue and still untitled takes
// the fetched one.
// True when the database has something new to keep: a page without a title
// gets the URL as its title, which is stored as no title, so it costs no save.
bool ApplyTitle(const FetchJob& job) {
    g_titlesInFlight.erase(job.url);
    if (!g_app.allUrls.count(job.url) || g_app.titles.count(job.url)) return false;
    const uint64_t editsBefore = CatalogueEditCount();
    EditCatalogue().titles[job.url] = TitleOrUrl(job.title, job.url);
    NoteFetchedTitleApplied(editsBefore);
    NoteUrlTextChanged(job.url);
    return !job.title.empty() && job.title != job.url;
}

// A host whose icon did not come, or is no image, keeps index 0 for the
// run and is not asked again until the next start.
void ApplyFavicon(const FetchJob& job) {
    g_hostsInFlight.erase(job.domain);
    const int index = AddFaviconIcon(job.icon);
    if (index > 0) g_unstoredIcons.emplace_back(job.domain, job.faviconBytes);
    g_faviconIndex[job.domain] = index;
}

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void CALLBACK ApplyOnTimer(HWND, UINT, UINT_PTR, DWORD);

// Everything fetched and not yet written, now, on this thread.
void WriteUnsavedNow() {
    if (TakeInFetchedWrites(true)) SaveCatalogue();
    if (!g_unsavedTitles.empty()) SaveTitles(g_unsavedTitles);
    StoreFavicons(g_unstoredIcons);
    g_unsavedTitles.clear();
    g_unstoredIcons.clear();
    g_lastSave = GetTickCount64();
}

// Hands what was fetched to the writer thread, a part of the titles at a
// time; titles that cannot be written alone take the whole save here.
void WriteUnsavedInBackground() {
    const size_t count = std::min(kTitlesPerWrite, g_unsavedTitles.size());
    const std::vector<std::wstring> part(g_unsavedTitles.begin(), g_unsavedTitles.begin() + count);
    std::optional<FetchedWrite> write = PrepareFetchedWrite(part, g_unstoredIcons);
    if (!write) {
        SaveCatalogue();
        write = PrepareFetchedWrite({}, g_unstoredIcons);
    }
    if (write && !QueueFetchedWrite(std::move(*write))) return;  // the next turn tries again
    g_unsavedTitles.erase(g_unsavedTitles.begin(), g_unsavedTitles.begin() + count);
    g_unstoredIcons.clear();
    g_lastSave = GetTickCount64();
}

// Icons alone change no row: the grid paints them without rebuilding its
// 100,000 rows and dropping their folded texts, which would then be folded
// again once the icons stop coming.
void ShowAppliedRows(bool now) {
    if (!(g_rowsStale || g_iconsStale) || (!now && GetTickCount64() - g_lastRowsRefresh < kRowsRefreshMs)) return;
    if (g_rowsStale)
        NotifyTitlesChanged();
    else
        NotifyIconsChanged();
    g_rowsStale = false;
    g_iconsStale = false;
    g_lastRowsRefresh = GetTickCount64();
}

// Applies what arrived, one turn's worth unless `everything`, then has the
// fetched titles and icons written when a write is due. Arms the timer again
// for what is left.
void ApplyReceived(bool everything) {
    if (g_batchTimer) KillTimer(nullptr, g_batchTimer);
    g_batchTimer = 0;
    const double start = NowMs();
    size_t applied = 0;
    for (; applied < g_received.size(); ++applied) {
        if (!everything && applied > 0 && NowMs() - start > kApplyTurnMs) break;
        const FetchJob& job = *g_received[applied];
        if (job.needTitle) {
            g_rowsStale = true;
            if (ApplyTitle(job)) g_unsavedTitles.push_back(job.url);
        }
        if (job.needFavicon) {
            g_iconsStale = true;
            ApplyFavicon(job);
        }
    }
    g_received.erase(g_received.begin(), g_received.begin() + static_cast<std::ptrdiff_t>(applied));
    const bool streamEnded = g_titlesInFlight.empty() && g_hostsInFlight.empty() && g_received.empty();
    ShowAppliedRows(everything || streamEnded);

    if (everything) {
        g_writingOut = false;
        WriteUnsavedNow();
        return;
    }
    // A write the file refused (another program wrote it) is done by the
    // whole save.
    if (TakeInFetchedWrites(false)) SaveCatalogue();
    if (g_unsavedTitles.empty() && !FetchedWriteOnItsWay()) NoteFetchedTitlesWritten();
    const bool somethingUnsaved = !g_unsavedTitles.empty() || !g_unstoredIcons.empty();
    if (somethingUnsaved && (streamEnded || GetTickCount64() - g_lastSave >= kSaveIntervalMs)) g_writingOut = true;
    if (g_writingOut && !FetchedWriteOnItsWay()) {
        WriteUnsavedInBackground();
        g_writingOut = !g_unsavedTitles.empty() || !g_unstoredIcons.empty();
    }
    if (!g_received.empty() || FetchedWriteOnItsWay() || g_writingOut || g_rowsStale || g_iconsStale) {
        g_batchTimer = SetTimer(nullptr, 0, kNextTurnMs, ApplyOnTimer);
        if (!g_batchTimer) ApplyReceived(true);
    }
}

void CALLBACK ApplyOnTimer(HWND, UINT, UINT_PTR, DWORD) { ApplyReceived(false); }

}  // namespace

std::wstring FaviconRequestUrl(const std::wstring& domain) {
    std::wstring service = g_settings.faviconService;
    if (service.empty() || domain.empty()) return {};
    while (!service.empty() && service.back() == L'/') service.pop_back();
    if (service.find(L"://") == std::wstring::npos) service = L"https://" + service;
    return service + L"/s2/favicons?domain=" + domain + L"&sz=16";
}

void StartFaviconFetch(const std::wstring& url, bool titled) {
    if (url.empty()) return;
    if (g_settings.fetchPageTitles && !titled && !g_titlesInFlight.count(url)) QueueTitle(url);
    const std::wstring domain = DomainOfUrl(url);
    if (domain.empty() || g_faviconIndex.count(domain) || g_hostsInFlight.count(domain)) return;
    const std::wstring request = FaviconRequestUrl(domain);
    if (!request.empty()) QueueFavicon(domain, request);
}

void OnFetchDone(LPARAM lParam) {
    auto job = TakeWorkerPayload<FetchJob>(WM_FETCH_DONE, lParam);
    if (!job) {
        // A payload of ours that is not a fetch result is freed; any other
        // number is left alone.
        DiscardWorkerPayload(WM_FETCH_DONE, lParam);
        return;
    }
    g_received.push_back(std::move(job));
    if (g_received.size() >= kBatchLimit) {
        ApplyReceived(false);
        return;
    }
    if (!g_batchTimer) g_batchTimer = SetTimer(nullptr, 0, kBatchDelayMs, ApplyOnTimer);
    if (!g_batchTimer) ApplyReceived(false);
}

void ApplyFetchResults() { ApplyReceived(true); }

void ForgetFetchesInFlight() {
    if (g_batchTimer) KillTimer(nullptr, g_batchTimer);
    g_batchTimer = 0;
    g_unsavedTitles.clear();
    g_unstoredIcons.clear();
    g_writingOut = false;
    g_rowsStale = false;
    g_iconsStale = false;
    g_received.clear();
    g_titlesInFlight.clear();
    g_hostsInFlight.clear();
}

size_t TitlesInFlight() { return g_titlesInFlight.size(); }
size_t HostsInFlight() { return g_hostsInFlight.size(); }

std::wstring FetchTitleNow(const std::wstring& url) {
    if (auto it = g_app.titles.find(url); it != g_app.titles.end()) return it->second;
    // Title downloads off: the page is not contacted, and nothing is stored,
    // so the title comes once they are turned on again.
    if (!g_settings.fetchPageTitles) return url;
    const std::wstring title = TitleOrUrl(ExtractPageTitle(HttpGet(url, kTitleBytes)), url);
    EditCatalogue().titles[url] = title;
    NoteUrlTextChanged(url);
    return title;
}

int FetchFaviconNow(const std::wstring& url) {
    const std::wstring domain = DomainOfUrl(url);
    if (domain.empty()) return 0;
    if (auto it = g_faviconIndex.find(domain); it != g_faviconIndex.end()) return it->second;
    const std::wstring request = FaviconRequestUrl(domain);
    const std::string bytes = request.empty() ? std::string() : HttpGet(request, kFaviconBytes);
    const int index = AddFaviconIcon(bytes);
    g_faviconIndex[domain] = index;
    if (index > 0) StoreFavicon(domain, bytes);
    return index;
}
