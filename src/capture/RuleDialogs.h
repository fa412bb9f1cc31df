#pragma once
// The two dialogs in which the user lists, adds and removes the auto-tag and
// auto-group rules. Every change is saved at once and is not undoable.
#include <windows.h>

void ShowAutoTagRulesDialog(HWND owner);
void ShowAutoGroupRulesDialog(HWND owner);

// The open rule dialog, if any, shows the rules again after they were
// replaced under it (the stored catalogue read late and merged in); the
// selected line stays selected when it still stands.
void ShowChangedRules();
