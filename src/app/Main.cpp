#include <windows.h>

#include <cstdlib>

#include "app/MainWindow.h"

// By the time the window's loop ends, the catalogue is saved, the settings
// written and every database connection closed. What is left in memory is
// millions of small blocks at a large catalogue, which freeing one by one
// takes seconds under Wine; the system takes the address space back at once.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) { std::_Exit(RunVantrelix(instance)); }
