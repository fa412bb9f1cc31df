#pragma once
// One bounded pool of worker threads for every network job of the program:
// page titles, favicons and validation. Threads start as work arrives, up to
// kWebWorkerCount, and end after a second without work; a catalogue of
// 100,000 new URLs queues 100,000 small jobs, not 100,000 threads. Jobs never
// touch the catalogue: they hand their result to the GUI thread
// (base/WorkerPayloads.h).
#include <windows.h>

#include <functional>

inline constexpr int kWebWorkerCount = 8;

// What the user waits for goes first: a validation they asked for, then the
// icons (one per host), then the page titles of whole imports.
enum class WebJobPriority { Validation = 0, Favicon = 1, Title = 2 };

void QueueWebJob(WebJobPriority priority, std::function<void()> job);

// Drops every job not yet taken by a worker (the window that wanted the
// results is going); jobs under way finish on their own.
void DropQueuedWebJobs();

// Threads running now (never more than kWebWorkerCount).
int WebWorkerThreads();
// Jobs queued and not yet taken by a worker.
size_t QueuedWebJobs();

// The window that receives the workers' results; set once the main window
// exists, before anything is queued.
void SetWebResultWindow(HWND window);
HWND WebResultWindow();

// Private messages of the web workers, posted to the result window.
inline constexpr UINT WM_FETCH_DONE = WM_USER + 2;
inline constexpr UINT WM_URL_VALIDATED = WM_USER + 5;
