#pragma once
// Files for the tests of the exchanged formats: bytes written and read back
// as they are, the committed fixtures, and a file too large to read.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
inline std::wstring FixturePath(const std::string& relative) {
    return FixturePath(std::wstring(relative.begin(), relative.end()));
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
