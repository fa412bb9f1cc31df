#pragma once
// The validation commands of the URLs menu and the grid's menus. Checking
// many URLs runs on the web workers (net/ValidationRuns.h); the window stays
// responsive and the status bar shows the progress.
#include <windows.h>

// Command 2030: one selected URL is checked at once and its verdict shown in
// a message; two or more are checked in the background.
void ValidateSelection(HWND owner);
// Command 2031: after a Yes, every visible URL in the background. While a
// run is going, the command offers to stop it instead.
void ValidateAllVisible(HWND owner);
// Command 2033: the visible URLs of the target group, likewise.
void ValidateTargetGroup(HWND owner);
void ValidateGroup(HWND owner, int groupId);
// Command 2032: after a Yes, deletes every URL whose verdict is invalid, as
// one undo step.
void DeleteInvalidUrls(HWND owner);
