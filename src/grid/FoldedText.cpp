#include "grid/FoldedText.h"

#include <emmintrin.h>

#include <cstring>
#include <type_traits>

namespace {

inline char FoldAscii(wchar_t c) {
    return static_cast<char>((c >= L'A' && c <= L'Z') ? c + (L'a' - L'A') : c);
}

// Appends the leading ASCII of `chars` folded, written in place; returns
// how many characters that was.
template <class Char>
size_t AppendFoldedAscii(std::string& folded, const Char* chars, size_t length) {
    const size_t start = folded.size();
    folded.resize(start + length);
    char* out = folded.data() + start;
    size_t i = 0;
    for (; i < length && static_cast<std::make_unsigned_t<Char>>(chars[i]) < 0x80; ++i)
        out[i] = FoldAscii(static_cast<std::make_unsigned_t<Char>>(chars[i]));
    folded.resize(start + i);
    return i;
}

void AppendUnit(std::string& folded, wchar_t c) {
    if (c < 0x80) {
        folded.push_back(FoldAscii(c));
    } else if (c < 0x800) {
        folded.push_back(static_cast<char>(0xC0 | (c >> 6)));
        folded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        folded.push_back(static_cast<char>(0xE0 | (c >> 12)));
        folded.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        folded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The places in [at, at + 16) where the key's first and last bytes are,
// one bit each.
inline unsigned Candidates(const char* data, size_t at, size_t keyLength, __m128i first, __m128i last) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + keyLength - 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
}

}  // namespace

void AppendFolded(std::string& folded, std::wstring_view text) {
    // The first code unit beyond ASCII switches to appending unit by unit.
    for (size_t i = AppendFoldedAscii(folded, text.data(), text.size()); i < text.size(); ++i)
        AppendUnit(folded, text[i]);
}

void AppendFolded(std::string& folded, const CompactText& text) {
    if (const std::wstring* wide = text.WideText())
        AppendFolded(folded, *wide);
    else
        AppendFoldedAscii(folded, text.AsciiChars(), text.size());
}

std::string FoldedText(std::wstring_view text) {
    std::string folded;
    folded.reserve(text.size());
    AppendFolded(folded, text);
    return folded;
}

bool ContainsFoldedKey(std::string_view text, std::string_view key) {
    const size_t n = key.size();
    if (n == 0) return true;
    if (n > text.size()) return false;
    const char* data = text.data();
    const size_t places = text.size() - n + 1;  // where the key can start
    const auto matchesAt = [&](size_t at) { return std::memcmp(data + at + 1, key.data() + 1, n - 1) == 0; };
    if (places < 16) {
        for (size_t at = 0; at < places; ++at)
            if (data[at] == key[0] && data[at + n - 1] == key[n - 1] && matchesAt(at)) return true;
        return false;
    }
    const __m128i first = _mm_set1_epi8(key[0]), last = _mm_set1_epi8(key[n - 1]);
    const auto anyAt = [&](size_t at, unsigned hits) {
        for (; hits; hits &= hits - 1)
            if (matchesAt(at + static_cast<size_t>(__builtin_ctz(hits)))) return true;
        return false;
    };
    size_t at = 0;
    for (; at + 16 <= places; at += 16)
        if (anyAt(at, Candidates(data, at, n, first, last))) return true;
    if (at == places) return false;
    // The places left over are the end of one more block of sixteen that
    // overlaps the last one; the places it shares with that are masked off.
    const size_t from = places - 16;
    return anyAt(from, Candidates(data, from, n, first, last) & (0xFFFFu << (at - from)) & 0xFFFFu);
}
