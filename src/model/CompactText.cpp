/*
 * Stores a text in one of three forms, told apart by the last of its 24 bytes: up to 23 ASCII
 * characters inline, longer ASCII as a heap byte array, and anything else as a heap std::wstring.
 * Assign and AssignAscii choose the form, and Release frees whichever heap block the tag names.
 * Copies go through the same assignment. Moves take the 24 bytes whole and leave the source as an
 * empty inline text.
 */
#include "model/CompactText.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

}  // namespace

template <class Char>
void CompactText::AssignAscii(const Char* chars, size_t length) {
    char* out = inline_.chars;
    // The inline length shares its byte with the heap tag, and 0 to 23 sit below both tags, which
    // is what IsInline tests. For example, a 19-character stamp stays inline.
    if (length <= kInlineLength) {
        inline_.length = static_cast<uint8_t>(length);
    } else {
        out = heap_.ascii = new char[length];
        heap_.length = static_cast<uint32_t>(length);
        heap_.tag = kAsciiOnHeap;
    }
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(chars[i]);
}

void CompactText::Assign(std::wstring_view text) {
    // A length over UINT32_MAX would not fit the 32-bit length field, so such text is kept wide
    // even when it is ASCII.
    if (IsAscii(text) && text.size() <= UINT32_MAX) {
        AssignAscii(text.data(), text.size());
        return;
    }
    heap_.wide = new std::wstring(text);
    heap_.tag = kWideOnHeap;
}

CompactText CompactText::FromPlainAscii(std::string_view ascii) {
    if (ascii.size() > UINT32_MAX) return CompactText(std::wstring(ascii.begin(), ascii.end()));
    CompactText text;
    text.AssignAscii(ascii.data(), ascii.size());
    return text;
}

void CompactText::Release() noexcept {
    if (IsWide())
        delete heap_.wide;
    else if (!IsInline())
        delete[] heap_.ascii;
    // A length of 0 marks the text as empty and inline, so a later Release or destructor frees
    // nothing a second time.
    inline_.length = 0;
}

CompactText::CompactText(const CompactText& other) {
    if (other.IsInline())
        inline_ = other.inline_;
    else if (other.IsWide())
        Assign(*other.heap_.wide);
    else
        AssignAscii(other.heap_.ascii, other.heap_.length);
}

CompactText& CompactText::operator=(const CompactText& other) {
    if (this == &other) return *this;
    CompactText made(other);
    // The copy is made before anything is released, so a failed allocation leaves this text as it
    // was.
    return *this = std::move(made);
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this == &other) return *this;
    Release();
    inline_ = other.inline_;
    // The source becomes an empty inline text, so its destructor will not free the block that now
    // belongs here.
    other.inline_.length = 0;
    return *this;
}

CompactText& CompactText::operator=(std::wstring_view text) {
    // The text may be this one's own heap copy: made before the release.
    CompactText made(text);
    return *this = std::move(made);
}

std::wstring CompactText::str() const {
    if (const std::wstring* wide = WideText()) return *wide;
    const char* ascii = AsciiChars();
    return std::wstring(ascii, ascii + size());
}

void CompactText::AppendTo(std::wstring& out) const {
    if (const std::wstring* wide = WideText()) {
        out += *wide;
        return;
    }
    const char* ascii = AsciiChars();
    out.append(ascii, ascii + size());
}

std::strong_ordering operator<=>(const CompactText& a, std::wstring_view b) noexcept {
    if (const std::wstring* wide = a.WideText()) return std::wstring_view(*wide) <=> b;
    const char* ascii = a.AsciiChars();
    const size_t length = a.size(), n = std::min(length, b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes widen through unsigned char to their code units, so the order matches
        // std::wstring's code-unit order.
        const wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(ascii[i]));
        if (c != b[i]) return c < b[i] ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // When one text is a prefix of the other, the shorter one sorts first.
    return length <=> b.size();
}

bool operator==(const CompactText& a, std::wstring_view b) noexcept { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept {
    const char *x = a.AsciiChars(), *y = b.AsciiChars();
    if (x && y) {
        // Plain ASCII compares byte for byte as its UTF-16 form does.
        return std::string_view(x, a.size()) <=> std::string_view(y, b.size());
    }
    // If b is wide, a is compared with b's text. Otherwise a is wide, so b is compared with a's
    // text and 0 <=> reverses the result.
    if (!y) return a <=> std::wstring_view(*b.WideText());
    return 0 <=> (b <=> std::wstring_view(*a.WideText()));
}

bool operator==(const CompactText& a, const CompactText& b) noexcept { return (a <=> b) == 0; }
