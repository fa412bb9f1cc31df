#include "net/WebWorkers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The queue outlives every worker: it is made once and never destroyed, so
// a worker still blocked in a download at exit never meets a dead lock.
struct JobQueue {
    std::mutex lock;
    std::condition_variable ready;
    std::array<std::deque<std::function<void()>>, 3> byPriority;
    int threads = 0;
    int idle = 0;
};

JobQueue& Queue() {
    static JobQueue* queue = new JobQueue;
    return *queue;
}

std::atomic<HWND> g_resultWindow{nullptr};

// A worker that finds no job for this long ends: under Wine a thread holds
// about a megabyte while it lives, whatever its stack size. Work comes in
// bursts (a capture's title and icon, a validation run, an import), and a
// burst's next job arrives well within this.
constexpr auto kIdleWorkerLife = std::chrono::seconds(1);

bool TakeJob(JobQueue& q, std::function<void()>& job) {
    for (auto& jobs : q.byPriority) {
        if (jobs.empty()) continue;
        job = std::move(jobs.front());
        jobs.pop_front();
        return true;
    }
    return false;
}

void WorkerLoop() {
    // Eight downloads at once must not take the processor from the window.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    JobQueue& q = Queue();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold(q.lock);
            ++q.idle;
            // Decided under the lock that queues jobs: a job queued while
            // this worker still counted as idle is taken, not left behind.
            const bool taken = q.ready.wait_for(hold, kIdleWorkerLife, [&] { return TakeJob(q, job); });
            --q.idle;
            if (!taken) {
                --q.threads;
                return;
            }
        }
        job();
    }
}

}  // namespace

void QueueWebJob(WebJobPriority priority, std::function<void()> job) {
    JobQueue& q = Queue();
    bool startThread = false;
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.byPriority[static_cast<size_t>(priority)].push_back(std::move(job));
        size_t queued = 0;
        for (auto& jobs : q.byPriority) queued += jobs.size();
        if (queued > static_cast<size_t>(q.idle) && q.threads < kWebWorkerCount) {
            ++q.threads;
            startThread = true;
        }
    }
    if (startThread) {
        try {
            std::thread(WorkerLoop).detach();
        } catch (const std::system_error&) {
            // The threads already running take the job; with none at all it
            // waits for the next start.
            std::lock_guard<std::mutex> hold(q.lock);
            --q.threads;
        }
    }
    q.ready.notify_one();
}

void DropQueuedWebJobs() {
    JobQueue& q = Queue();
    std::lock_guard<std::mutex> hold(q.lock);
    for (auto& jobs : q.byPriority) jobs.clear();
}

int WebWorkerThreads() {
    JobQueue& q = Queue();
    std::lock_guard<std::mutex> hold(q.lock);
    return q.threads;
}

size_t QueuedWebJobs() {
    JobQueue& q = Queue();
    std::lock_guard<std::mutex> hold(q.lock);
    size_t n = 0;
    for (auto& jobs : q.byPriority) n += jobs.size();
    return n;
}

void SetWebResultWindow(HWND window) { g_resultWindow = window; }
HWND WebResultWindow() { return g_resultWindow; }
