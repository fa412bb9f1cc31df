#include "net/QrPreview.h"

#include <memory>
#include <mutex>
#include <set>

#include "base/WorkerPayloads.h"
#include "grid/HoverCard.h"
#include "net/QrService.h"
#include "net/WebWorkers.h"

namespace {

// URLs whose image is being fetched: a card shown again and again while the
// service answers asks once. Added by the GUI thread, removed by the worker
// that fetched, so it is only touched under the lock.
std::mutex g_inFlightLock;
std::set<std::wstring> g_inFlight;

bool MarkInFlight(const std::wstring& url) {
    std::lock_guard<std::mutex> hold(g_inFlightLock);
    return g_inFlight.insert(url).second;
}

void ForgetInFlight(const std::wstring& url) {
    std::lock_guard<std::mutex> hold(g_inFlightLock);
    g_inFlight.erase(url);
}

}  // namespace

void RequestQrPreview(HWND notify, const std::wstring& url) {
    const std::wstring service = QrServiceAddress();
    if (url.empty() || service.empty() || !MarkInFlight(url)) return;
    QueueWebJob(WebJobPriority::Validation, [notify, service, url] {
        const PictureBytes png = FetchQrPicture(service, url, kQrPreviewSide);
        auto job = std::make_unique<QrPreviewJob>();
        job->url = url;
        job->pngBytes.assign(png.begin(), png.end());
        ForgetInFlight(url);
        PostWorkerPayload(notify, WM_QR_PREVIEW_READY, std::move(job));
    });
}

void InstallQrPreviewRequest() { SetQrPreviewRequest(RequestQrPreview); }
