#pragma once
// The two dialogs in which the user lists, adds and removes the auto-tag and
// auto-group rules. Every change is saved at once and is not undoable.
#include <windows.h>

void ShowAutoTagRulesDialog(HWND owner);
void ShowAutoGroupRulesDialog(HWND owner);
