#include "net/FaviconFetch.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/WorkerPayloads.h"
#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "net/HttpClient.h"
#include "net/PageTitle.h"
#include "net/WebWorkers.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "storage/FaviconStore.h"
#include "ui/FaviconImages.h"

namespace {

constexpr DWORD kTitleBytes = 8192;
constexpr DWORD kFaviconBytes = 32768;
// Results are gathered this long before they are applied together.
constexpr UINT kBatchDelayMs = 300;
// A batch this large is applied at once, without waiting for the timer.
constexpr size_t kBatchLimit = 500;
// Saving a large catalogue takes the GUI thread for most of a second, so
// while titles stream in, the batches that bring new ones save at most this
// often; the batch that empties the stream always saves.
constexpr ULONGLONG kSaveIntervalMs = 10000;

// One download's result, handed from a worker to the GUI thread.
struct FetchJob {
    std::wstring url;
    std::wstring domain;
    bool needTitle = false;
    bool needFavicon = false;
    std::wstring title;        // extracted on the worker; empty when none was found
    std::string faviconBytes;  // empty when nothing came
};

// GUI thread only.
std::set<std::wstring> g_titlesInFlight;
std::set<std::wstring> g_hostsInFlight;
std::vector<std::unique_ptr<FetchJob>> g_received;
UINT_PTR g_batchTimer = 0;
bool g_titlesUnsaved = false;
ULONGLONG g_lastSave = 0;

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
    g_app.titles[job.url] = TitleOrUrl(job.title, job.url);
    return !job.title.empty() && job.title != job.url;
}

// A host whose icon did not come, or is no image, keeps index 0 for the
// run and is not asked again until the next start.
void ApplyFavicon(const FetchJob& job, std::vector<std::pair<std::wstring, std::string>>& toStore) {
    g_hostsInFlight.erase(job.domain);
    const int index = AddFaviconIcon(job.faviconBytes);
    if (index > 0) toStore.emplace_back(job.domain, job.faviconBytes);
    g_faviconIndex[job.domain] = index;
}

void CALLBACK ApplyOnTimer(HWND, UINT, UINT_PTR, DWORD) { ApplyFetchResults(); }

}  // namespace

std::wstring FaviconRequestUrl(const std::wstring& domain) {
    std::wstring service = g_settings.faviconService;
    if (service.empty() || domain.empty()) return {};
    while (!service.empty() && service.back() == L'/') service.pop_back();
    if (service.find(L"://") == std::wstring::npos) service = L"https://" + service;
    return service + L"/s2/favicons?domain=" + domain + L"&sz=16";
}

void StartFaviconFetch(const std::wstring& url) {
    if (url.empty()) return;
    if (g_settings.fetchPageTitles && !g_app.titles.count(url) && !g_titlesInFlight.count(url)) QueueTitle(url);
    const std::wstring domain = DomainOfUrl(url);
    if (domain.empty() || g_faviconIndex.count(domain) || g_hostsInFlight.count(domain)) return;
    const std::wstring request = FaviconRequestUrl(domain);
    if (!request.empty()) QueueFavicon(domain, request);
}

void OnFetchDone(LPARAM lParam) {
    auto job = TakeWorkerPayload<FetchJob>(WM_FETCH_DONE, lParam);
    if (!job) {
        // A payload of ours of another type is freed; any other number is
        // left alone.
        DiscardWorkerPayload(WM_FETCH_DONE, lParam);
        return;
    }
    g_received.push_back(std::move(job));
    if (g_received.size() >= kBatchLimit) {
        ApplyFetchResults();
        return;
    }
    if (!g_batchTimer) g_batchTimer = SetTimer(nullptr, 0, kBatchDelayMs, ApplyOnTimer);
    if (!g_batchTimer) ApplyFetchResults();
}

void ApplyFetchResults() {
    if (g_batchTimer) KillTimer(nullptr, g_batchTimer);
    g_batchTimer = 0;
    if (g_received.empty()) return;
    std::vector<std::unique_ptr<FetchJob>> batch;
    batch.swap(g_received);
    bool titled = false, shown = false;
    std::vector<std::pair<std::wstring, std::string>> toStore;
    for (const auto& job : batch) {
        if (job->needTitle) titled |= ApplyTitle(*job);
        if (job->needFavicon) ApplyFavicon(*job, toStore);
        shown = true;
    }
    StoreFavicons(toStore);
    if (shown) NotifyRowsChanged();
    g_titlesUnsaved |= titled;
    const ULONGLONG now = GetTickCount64();
    if (g_titlesUnsaved && (g_titlesInFlight.empty() || now - g_lastSave >= kSaveIntervalMs)) {
        SaveCatalogue();
        g_titlesUnsaved = false;
        g_lastSave = now;
    }
}

void ForgetFetchesInFlight() {
    if (g_batchTimer) KillTimer(nullptr, g_batchTimer);
    g_batchTimer = 0;
    g_titlesUnsaved = false;
    g_received.clear();
    g_titlesInFlight.clear();
    g_hostsInFlight.clear();
}

size_t TitlesInFlight() { return g_titlesInFlight.size(); }
size_t HostsInFlight() { return g_hostsInFlight.size(); }

std::wstring FetchTitleNow(const std::wstring& url) {
    if (auto it = g_app.titles.find(url); it != g_app.titles.end()) return it->second;
    const std::wstring title = TitleOrUrl(ExtractPageTitle(HttpGet(url, kTitleBytes)), url);
    g_app.titles[url] = title;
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
