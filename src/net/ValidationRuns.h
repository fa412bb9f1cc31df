#pragma once
// Validation of many URLs at once on the web workers: the window stays
// responsive, the status bar shows how far the run has come, and the run can
// be cancelled (Esc in the grid, or the Validate commands while it runs).
// Verdicts are stored as they arrive and shown in batches.
#include <windows.h>

#include <string>
#include <vector>

// Queues the URLs for validation; a run already going grows by them. Empty
// texts are skipped; a URL whose scheme cannot be checked loses any old
// verdict at once and is not queued.
void ValidateInBackground(const std::vector<std::wstring>& urls);

bool ValidationRunning();
size_t ValidationDone();
size_t ValidationTotal();

// Stops the running validation: queued URLs are not checked, verdicts still
// on their way are dropped, the progress leaves the status bar. True when a
// run was going.
bool CancelValidation();

// The GUI thread's receiver of WM_URL_VALIDATED.
void OnUrlValidated(LPARAM lParam);
