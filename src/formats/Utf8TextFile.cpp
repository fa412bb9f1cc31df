#include "formats/Utf8TextFile.h"

#include <windows.h>

#include <new>
#include <vector>

namespace {

struct FileHandle {
    HANDLE handle;
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    // For a file written: the system may report a failed write of cached
    // data only when the handle is closed.
    bool Close() {
        const BOOL closed = CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }
};

// One ReadFile call takes a DWORD count; the size limit keeps it in range.
bool ReadWhole(HANDLE file, std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
            return false;
        if (got == 0) break;  // the file shrank while we read it
        done += got;
    }
    bytes.resize(done);
    return true;
}

bool WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// The bytes and the decoded text are both held at once: a file under the
// size limit may still not fit in memory.
TextFileContents ReadAndDecode(HANDLE file, size_t size) {
    TextFileContents contents;
    std::vector<char> bytes(size);
    if (!ReadWhole(file, bytes)) {
        contents.result = TextFileRead::ReadFailed;
        return contents;
    }
    size_t start = 0;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        start = 3;
    const int byteCount = static_cast<int>(bytes.size() - start);
    const int length =
        byteCount > 0 ? MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, byteCount, nullptr, 0) : 0;
    if (length <= 0) {
        contents.result = TextFileRead::DecodeFailed;
        return contents;
    }
    contents.text.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, byteCount, contents.text.data(), length);
    contents.result = TextFileRead::Ok;
    return contents;
}

}  // namespace

TextFileContents ReadUtf8TextFile(const std::wstring& path) {
    TextFileContents contents;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        contents.result = TextFileRead::OpenFailed;
        return contents;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.handle, &size) || size.QuadPart <= 0) {
        contents.result = TextFileRead::Empty;
        return contents;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > kLargestTextFileBytes) {
        contents.result = TextFileRead::ReadFailed;
        return contents;
    }
    try {
        return ReadAndDecode(file.handle, static_cast<size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        contents.result = TextFileRead::ReadFailed;
        return contents;
    }
}

TextFileWrite WriteUtf8TextFile(const std::wstring& path, const std::wstring& text) {
    // Convert in slices so that no length passed to the converter can overflow an int.
    std::string utf8 = "\xEF\xBB\xBF";
    constexpr size_t kSlice = 1 << 24;
    for (size_t at = 0; at < text.size();) {
        size_t count = text.size() - at < kSlice ? text.size() - at : kSlice;
        // Never split a surrogate pair between two slices.
        if (at + count < text.size() && IS_HIGH_SURROGATE(text[at + count - 1])) --count;
        const int need = WideCharToMultiByte(CP_UTF8, 0, text.data() + at, static_cast<int>(count), nullptr, 0,
                                             nullptr, nullptr);
        const size_t old = utf8.size();
        utf8.resize(old + static_cast<size_t>(need));
        WideCharToMultiByte(CP_UTF8, 0, text.data() + at, static_cast<int>(count), utf8.data() + old, need,
                            nullptr, nullptr);
        at += count;
    }
    FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return TextFileWrite::CreateFailed;
    const bool written = WriteAll(file.handle, utf8.data(), utf8.size());
    const bool closed = file.Close();
    return written && closed ? TextFileWrite::Ok : TextFileWrite::WriteFailed;
}
