#pragma once
// The cells of a URL made from its values (model/UrlValues.h), which the
// exports gather for every URL at once.
#include <cstddef>
#include <string>
#include <vector>

#include "model/UrlValues.h"

// Appends what GetCellText gives for the URL; the grid's cells are made by
// this same function, so an export shows what the grid shows.
void AppendCellText(std::wstring& out, const std::wstring& url, const UrlValues& values, int column,
                    int rowIndex);
