#pragma once
#include <string>

// Every file the program exchanges with other programs is UTF-8 text, read and
// written whole.

enum class TextFileRead { Ok, OpenFailed, Empty, ReadFailed, DecodeFailed };

struct TextFileContents {
    TextFileRead result = TextFileRead::OpenFailed;
    std::wstring text;
};

enum class TextFileWrite { Ok, CreateFailed, WriteFailed };

// Files larger than this are refused as unreadable: their bytes and the decoded
// text are both held in memory, and the decoder takes an int length.
inline constexpr unsigned long long kLargestTextFileBytes = 0x7FFFFFFFull;

// A file whose bytes or decoded text cannot be allocated is ReadFailed, as is
// one over the size limit.
TextFileContents ReadUtf8TextFile(const std::wstring& path);

// Writes a byte-order mark and the text as UTF-8. A failed or short write (a
// full disk), or a failure the system reports when the file is closed, is
// WriteFailed, so no caller reports a partial file as exported.
TextFileWrite WriteUtf8TextFile(const std::wstring& path, const std::wstring& text);
