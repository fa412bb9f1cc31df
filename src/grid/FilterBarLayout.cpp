/*
 * Lays out the filter row from left to right: the "Filter by" label, the tag and reminder filter
 * boxes, then the search box, which fills what is left of the width, with its clear button at the
 * right edge. FilterRow works out where each control starts from which ones exist. PlaceFilterRow
 * places all of them. LayoutSearchBar places only the search box and its button, for when the
 * clear button is shown or hidden.
 */
#include "grid/FilterBarLayout.h"

#include <algorithm>

#include "grid/FilterBar.h"
#include "grid/SearchBox.h"
#include "ui/ChildPlacement.h"

namespace {

constexpr int kFilterRowLeft = 5;
constexpr int kFilterLabelWidth = 60;
// Each advance is the control's width plus a gap: the label is 60 wide plus 2, and a filter box is
// 120 wide plus 5.
constexpr int kFilterLabelAdvance = 62;
constexpr int kFilterBoxWidth = 120;
constexpr int kFilterBoxDropHeight = 200;
constexpr int kFilterBoxPitch = 125;
constexpr int kClearButtonSize = 24;
// The 24-pixel button plus a 2-pixel gap; the button starts at clientWidth - 26 + 2, so it ends
// exactly at the right edge.
constexpr int kClearButtonReserve = 26;

bool Exists(HWND window) { return window && IsWindow(window); }

// Where each control of the filter row starts. A control that does not exist
// takes no room, so the search box moves left into its place.
struct FilterRowSlots {
    // A value of -1 means the control does not exist, and PlaceFilterRow skips it.
    int label = -1;
    int tagFilter = -1;
    int reminderFilter = -1;
    int searchBox = kFilterRowLeft;
};

// With all three controls present, the label starts at 5, the tag box at 67, the reminder box at
// 192 and the search box at 317.
FilterRowSlots FilterRow() {
    FilterRowSlots slots;
    int x = kFilterRowLeft;
    if (Exists(g_filterLabel)) {
        slots.label = x;
        x += kFilterLabelAdvance;
    }
    if (Exists(g_tagFilterCombo)) {
        slots.tagFilter = x;
        x += kFilterBoxPitch;
    }
    if (Exists(g_reminderFilterCombo)) {
        slots.reminderFilter = x;
        x += kFilterBoxPitch;
    }
    slots.searchBox = x;
    return slots;
}

void PlaceSearchBox(int left, int clientWidth) {
    const bool clearShown = Exists(g_searchClearButton) && IsWindowVisible(g_searchClearButton);
    const int reserve = clearShown ? kClearButtonReserve : 0;
    // On an 800-pixel client with the button shown, the search box is 800 - 26 - 317 = 457 wide;
    // std::max stops the width going below zero on a narrow window.
    PlaceChild(g_searchEdit, left, kFilterRowTop, std::max(0, clientWidth - reserve - left), kFilterRowHeight);
    PlaceChild(g_searchClearButton, clientWidth - reserve + 2, kFilterRowTop, kClearButtonSize, kClearButtonSize);
}

}  // namespace

void PlaceFilterRow(int clientWidth) {
    const FilterRowSlots slots = FilterRow();
    if (slots.label >= 0) PlaceChild(g_filterLabel, slots.label, kFilterRowTop, kFilterLabelWidth, kFilterRowHeight);
    if (slots.tagFilter >= 0)
        PlaceComboBox(g_tagFilterCombo, slots.tagFilter, kFilterRowTop, kFilterBoxWidth, kFilterBoxDropHeight);
    if (slots.reminderFilter >= 0)
        PlaceComboBox(g_reminderFilterCombo, slots.reminderFilter, kFilterRowTop, kFilterBoxWidth,
                      kFilterBoxDropHeight);
    PlaceSearchBox(slots.searchBox, clientWidth);
}

void LayoutSearchBar() {
    // The client width is taken from the parent window, found through whichever control still
    // exists.
    HWND parent = Exists(g_searchEdit)          ? GetParent(g_searchEdit)
                  : Exists(g_searchClearButton) ? GetParent(g_searchClearButton)
                                                : nullptr;
    if (!parent) return;
    RECT client{};
    GetClientRect(parent, &client);
    PlaceSearchBox(FilterRow().searchBox, client.right);
}
