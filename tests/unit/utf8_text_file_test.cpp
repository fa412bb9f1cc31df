// Whole-file UTF-8 reading and writing: every failure told apart, a BOM
// dropped on reading and always written, bad bytes and lone surrogates
// replaced instead of failing.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/Utf8TextFile.h"

namespace {

// A path in the system temp folder; GetTempPathW returns the folder with a trailing backslash, so
// the name is appended directly.
std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"vantrelix_utf8_" + name;
}

// Raw bytes in binary mode, so no newline translation alters what the reader sees.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A BOM with nothing after it gives DecodeFailed, while only zero bytes give Empty; BOM bytes
// after the first character are kept as U+FEFF.
TEST(Utf8TextFile, ReadingTellsEachOutcomeApart) {
    struct Case {
        const char* name;
        std::string bytes;
        TextFileRead result;
        std::wstring text;
    };
    const Case cases[] = {
        {"plain", "abc", TextFileRead::Ok, L"abc"},
        {"bom dropped", "\xEF\xBB\xBF" "caf\xC3\xA9", TextFileRead::Ok, L"caf\u00E9"},
        {"bom only", "\xEF\xBB\xBF", TextFileRead::DecodeFailed, L""},
        {"empty", "", TextFileRead::Empty, L""},
        {"invalid bytes become U+FFFD", "a\xFF" "b", TextFileRead::Ok, L"a\uFFFDb"},
        {"four-byte sequence becomes a pair", "\xF0\x9F\x98\x80", TextFileRead::Ok, L"\U0001F600"},
        {"bom bytes only at the start count", "a\xEF\xBB\xBF", TextFileRead::Ok, L"a\uFEFF"},
    };
    // One file serves every case; WriteBytes truncates it each time, so no bytes remain from an
    // earlier case.
    const std::wstring path = TempFile(L"read.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        const TextFileContents read = ReadUtf8TextFile(path);
        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(read.text, c.text);
    }
    DeleteFileW(path.c_str());
    // A file that does not exist gives OpenFailed rather than Empty.
    EXPECT_EQ(ReadUtf8TextFile(TempFile(L"missing.txt")).result, TextFileRead::OpenFailed);
}

// Every write starts with the BOM, even for empty text, and a lone high surrogate (0xD800) between
// a and b is written as EF BF BD, the UTF-8 form of U+FFFD.
TEST(Utf8TextFile, WritingPutsABomBeforeTheUtf8Text) {
    struct Case {
        const char* name;
        std::wstring text;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty text is the bom alone", L"", "\xEF\xBB\xBF"},
        {"accented", L"caf\u00E9", "\xEF\xBB\xBF" "caf\xC3\xA9"},
        {"pair is one four-byte sequence", L"\U0001F600", "\xEF\xBB\xBF\xF0\x9F\x98\x80"},
        {"unpaired surrogate becomes EF BF BD", std::wstring(L"a") + wchar_t(0xD800) + L"b",
         "\xEF\xBB\xBF" "a\xEF\xBF\xBD" "b"},
    };
    const std::wstring path = TempFile(L"write.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT stops the loop at the first failed write, so the byte check never reads a file
        // left by an earlier case.
        ASSERT_EQ(WriteUtf8TextFile(path, c.text), TextFileWrite::Ok);
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    DeleteFileW(path.c_str());
}

// The text is converted in slices; a pair lying across a slice boundary must
// still come out as one character.
TEST(Utf8TextFile, LongTextKeepsPairsAcrossSlices) {
    // 16,777,215 letters place the high surrogate at index 16,777,215 and the low one at
    // 16,777,216 = 2^24, so any slice boundary at a multiple of 2^24 units falls inside the pair.
    std::wstring text((1 << 24) - 1, L'a');
    text += L"\U0001F600";
    text += L"z";
    const std::wstring path = TempFile(L"long.txt");
    ASSERT_EQ(WriteUtf8TextFile(path, text), TextFileWrite::Ok);
    const TextFileContents read = ReadUtf8TextFile(path);
    ASSERT_EQ(read.result, TextFileRead::Ok);
    EXPECT_EQ(read.text, text);
    DeleteFileW(path.c_str());
}

TEST(Utf8TextFile, WriteFailuresAreReported) {
    // A path through folders that do not exist fails when the file is created, which is reported
    // apart from a failed write.
    EXPECT_EQ(WriteUtf8TextFile(TempFile(L"no\\such\\folder\\x.txt"), L"x"), TextFileWrite::CreateFailed);
    // Wine maps the host's root to Z:; /dev/full takes the open and refuses every byte, as a full disk does.
    EXPECT_EQ(WriteUtf8TextFile(L"Z:\\dev\\full", L"x"), TextFileWrite::WriteFailed);
}
