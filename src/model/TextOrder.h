#pragma once
// Ordering many texts at once, as a load or an import of a whole catalogue
// must. A comparison sort of URLs reads two texts from anywhere in the heap
// for each of its n log n comparisons, and URLs share long beginnings
// ("https://www."), so each reads far into both. Here texts are ordered by
// eight code units at a time, packed into integers beside their indices: each
// text is read once per eight units its neighbours share with it.
#include <cstddef>
#include <string_view>
#include <vector>

// The indices of `texts` in ascending order of the texts (as std::wstring_view
// compares them), equal texts in index order.
std::vector<size_t> TextOrder(const std::vector<std::wstring_view>& texts);
