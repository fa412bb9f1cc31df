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

inline void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of tests/fixtures. CTest names the folder as a host path, which
// Wine reaches through drive Z:.
inline std::wstring FixturePath(const std::wstring& relative) {
    const char* folder = std::getenv("VANTRELIX_FIXTURES");
    std::wstring path = folder ? std::wstring(folder, folder + strlen(folder)) : L"tests/fixtures";
    if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
    path += L"/" + relative;
    // Backslashes throughout: the platform's file dialog takes a typed path
    // with slashes as a name pattern.
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// A file of more than 2 GiB that takes no disk space: its length is set,
// nothing is written.
inline bool MakeHugeSparseFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    size.QuadPart = 0x80000000LL + 16;
    const bool made = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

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
