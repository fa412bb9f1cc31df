#pragma once
// Shared by the tests of the JSON importers: files with given bytes in the
// test's folder, the committed fixtures, and the mutations of the fuzz loops.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "test_files.h"

// One random damage of a document's bytes: a cut, a lost or doubled
// stretch, or bytes overwritten with JSON's own punctuation or with noise.
inline std::string Mutate(const std::string& text, std::mt19937& random) {
    std::string out = text;
    if (out.empty()) return out;
    auto pick = [&](size_t below) { return static_cast<size_t>(random() % (below == 0 ? 1 : below)); };
    const size_t at = pick(out.size());
    switch (random() % 5) {
        case 0:
            out.resize(at);
            break;
        case 1:
            out.erase(at, 1 + pick(16));
            break;
        case 2:
            out.insert(at, out.substr(pick(out.size()), 1 + pick(32)));
            break;
        case 3: {
            static const char punctuation[] = "{}[]\":,\\ 0";
            out[at] = punctuation[pick(sizeof(punctuation) - 1)];
            break;
        }
        default:
            out[at] = static_cast<char>(random() & 0xFF);
            break;
    }
    return out;
}

// Inputs every reader must refuse without harm, by name.
inline std::string Utf16Le(const std::string& ascii, bool bom) {
    std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}
