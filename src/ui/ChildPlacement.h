#pragma once
// Moving a child window to where a layout wants it. Each move is several
// messages and, under Wine, trips to the server and the X display, repeated
// for every child on every step of a resize; a child already in its place is
// left alone.
#include <windows.h>

// Moves `child` (when it exists) to the rectangle given in its parent's
// client coordinates, unless it is there already. True when it was moved.
bool PlaceChild(HWND child, int x, int y, int width, int height);
// The same for a drop-down combo box, whose height in a move is that of its
// open list, not of the box: only its place and width are compared.
bool PlaceComboBox(HWND combo, int x, int y, int width, int listHeight);
