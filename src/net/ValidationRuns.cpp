/*
 * Runs batches of URL checks on the shared web worker pool and tracks one run's progress on the
 * GUI thread. ValidateInBackground starts a run with a new id and cancel flag when none is going,
 * or adds to the current one; each URL becomes a job that calls ValidateUrl and posts the verdict
 * back as WM_URL_VALIDATED. OnUrlValidated stores verdicts of the current run only, counts them
 * and ends the run when the count reaches the total. Grid rebuilds between verdicts are gathered
 * by a 250 ms thread timer.
 */
#include "net/ValidationRuns.h"

#include <atomic>
#include <memory>

#include "base/WorkerPayloads.h"
#include "grid/GridState.h"
#include "grid/StatusBar.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueViews.h"
#include "net/Validation.h"
#include "net/WebWorkers.h"

namespace {

constexpr UINT kRefreshDelayMs = 250;

struct ValidationResult {
    unsigned run;
    std::wstring url;
    std::wstring status;
};

// GUI thread only, except the cancel flag, which the workers read.
struct Run {
    unsigned id = 0;
    size_t total = 0;
    size_t done = 0;
    // Each job holds its own copy, so a cancelled run's flag stays alive and true after g_run is
    // reset, and a new run gets a fresh flag.
    std::shared_ptr<std::atomic<bool>> cancelled;
};
Run g_run;
unsigned g_lastRunId = 0;
UINT_PTR g_refreshTimer = 0;

void ShowProgress() {
    if (g_run.total == 0)
        SetStatusActivity(L"");
    else
        SetStatusActivity(L"Validating " + std::to_wstring(g_run.done) + L" of " + std::to_wstring(g_run.total) +
                          L" URLs (Esc cancels)");
    UpdateStatusBar();
}

// Verdicts arrive one by one from eight workers; the grid is rebuilt for a
// batch of them, not for each.
void CALLBACK RefreshNow(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    g_refreshTimer = 0;
    NotifyRowsChanged();
    ShowProgress();
}

void RefreshSoon() {
    if (!g_refreshTimer) g_refreshTimer = SetTimer(nullptr, 0, kRefreshDelayMs, RefreshNow);
    if (!g_refreshTimer) NotifyRowsChanged();
}

void EndRun() {
    g_run = Run{};
    ShowProgress();
}

void QueueCheck(const std::wstring& url) {
    HWND window = WebResultWindow();
    const unsigned run = g_run.id;
    auto cancelled = g_run.cancelled;
    QueueWebJob(WebJobPriority::Validation, [window, run, cancelled, url] {
        if (cancelled->load()) return;
        auto result = std::make_unique<ValidationResult>(ValidationResult{run, url, ValidateUrl(url)});
        // Checked again because ValidateUrl blocks: a cancel during the request drops its verdict.
        if (cancelled->load()) return;
        PostWorkerPayload(window, WM_URL_VALIDATED, std::move(result));
    });
}

}  // namespace

void ValidateInBackground(const std::vector<std::wstring>& urls) {
    for (const std::wstring& url : urls) {
        if (url.empty()) continue;
        if (!CanValidateUrl(url)) {
            EraseValidationStatus(url);
            continue;
        }
        if (g_run.total == 0) {
            g_run.id = ++g_lastRunId;
            g_run.cancelled = std::make_shared<std::atomic<bool>>(false);
        }
        ++g_run.total;
        QueueCheck(url);
    }
    ShowProgress();
}

bool ValidationRunning() { return g_run.total > 0; }
size_t ValidationDone() { return g_run.done; }
size_t ValidationTotal() { return g_run.total; }

bool CancelValidation() {
    if (g_run.total == 0) return false;
    g_run.cancelled->store(true);
    EndRun();
    NotifyRowsChanged();
    return true;
}

void OnUrlValidated(LPARAM lParam) {
    auto result = TakeWorkerPayload<ValidationResult>(WM_URL_VALIDATED, lParam);
    if (!result) {
        DiscardWorkerPayload(WM_URL_VALIDATED, lParam);
        return;
    }
    // A verdict from an ended or cancelled run carries an older id and is ignored.
    if (result->run != g_run.id || g_run.total == 0) return;
    // A URL removed from the catalogue while it was checked gets no verdict, but still counts
    // towards done.
    if (g_app.allUrls.count(result->url)) SetValidationStatus(result->url, result->status);
    // With a total of 3, the third verdict makes done 3: the run ends and the rows are rebuilt at
    // once instead of waiting for the timer.
    if (++g_run.done >= g_run.total) {
        EndRun();
        NotifyRowsChanged();
        return;
    }
    RefreshSoon();
}
