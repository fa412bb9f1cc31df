/*
 * Each placement first reads the child's current rectangle through CurrentPlace, which turns
 * screen coordinates into the parent's client ones, and calls MoveWindow only when that rectangle
 * differs.
 */
#include "ui/ChildPlacement.h"

namespace {

bool Exists(HWND window) { return window && IsWindow(window); }

// The child's rectangle in its parent's client coordinates.
bool CurrentPlace(HWND child, RECT& place) {
    if (!GetWindowRect(child, &place)) return false;
    HWND parent = GetParent(child);
    // The RECT is passed as two POINTs, its top-left and bottom-right corners; a null source means
    // screen coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return true;
}

}  // namespace

bool PlaceChild(HWND child, int x, int y, int width, int height) {
    if (!Exists(child)) return false;
    RECT now{};
    // When the current place cannot be read, the child is moved anyway.
    if (CurrentPlace(child, now) && now.left == x && now.top == y && now.right - now.left == width &&
        now.bottom - now.top == height)
        return false;
    MoveWindow(child, x, y, width, height, TRUE);
    return true;
}

bool PlaceComboBox(HWND combo, int x, int y, int width, int listHeight) {
    if (!Exists(combo)) return false;
    RECT now{};
    if (CurrentPlace(combo, now) && now.left == x && now.top == y && now.right - now.left == width) return false;
    MoveWindow(combo, x, y, width, listHeight, TRUE);
    return true;
}
