#include "model/CompactText.h"

#include <algorithm>

namespace {

bool FitsInline(std::wstring_view text) {
    if (text.size() > CompactText::kInlineLength) return false;
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

}  // namespace

void CompactText::Assign(std::wstring_view text) {
    if (FitsInline(text)) {
        for (size_t i = 0; i < text.size(); ++i) inline_.chars[i] = static_cast<char>(text[i]);
        inline_.length = static_cast<uint8_t>(text.size());
    } else {
        heap_.text = new std::wstring(text);
        heap_.tag = kOnHeap;
    }
}

CompactText CompactText::FromPlainAscii(std::string_view ascii) {
    if (ascii.size() > kInlineLength) return CompactText(std::wstring(ascii.begin(), ascii.end()));
    CompactText text;
    for (size_t i = 0; i < ascii.size(); ++i) text.inline_.chars[i] = ascii[i];
    text.inline_.length = static_cast<uint8_t>(ascii.size());
    return text;
}

void CompactText::Release() noexcept {
    if (!IsInline()) delete heap_.text;
    inline_.length = 0;
}

CompactText::CompactText(const CompactText& other) {
    if (other.IsInline())
        inline_ = other.inline_;
    else
        Assign(*other.heap_.text);
}

CompactText& CompactText::operator=(const CompactText& other) {
    if (this == &other) return *this;
    if (other.IsInline()) {
        Release();
        inline_ = other.inline_;
        return *this;
    }
    return *this = std::wstring_view(*other.heap_.text);
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this == &other) return *this;
    Release();
    inline_ = other.inline_;
    other.inline_.length = 0;
    return *this;
}

CompactText& CompactText::operator=(std::wstring_view text) {
    // The text may be this one's own heap copy: made before the release.
    CompactText made(text);
    return *this = std::move(made);
}

std::wstring CompactText::str() const {
    if (!IsInline()) return *heap_.text;
    return std::wstring(inline_.chars, inline_.chars + inline_.length);
}

void CompactText::AppendTo(std::wstring& out) const {
    if (!IsInline()) {
        out += *heap_.text;
        return;
    }
    out.append(inline_.chars, inline_.chars + inline_.length);
}

std::strong_ordering operator<=>(const CompactText& a, std::wstring_view b) noexcept {
    if (!a.IsInline()) return std::wstring_view(*a.heap_.text) <=> b;
    const size_t n = std::min<size_t>(a.inline_.length, b.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(a.inline_.chars[i]));
        if (c != b[i]) return c < b[i] ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return size_t(a.inline_.length) <=> b.size();
}

bool operator==(const CompactText& a, std::wstring_view b) noexcept { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept {
    if (a.IsInline() && b.IsInline()) {
        const size_t n = std::min(a.inline_.length, b.inline_.length);
        for (size_t i = 0; i < n; ++i)
            if (a.inline_.chars[i] != b.inline_.chars[i])
                return static_cast<unsigned char>(a.inline_.chars[i]) <=>
                       static_cast<unsigned char>(b.inline_.chars[i]);
        return a.inline_.length <=> b.inline_.length;
    }
    if (!b.IsInline()) return a <=> std::wstring_view(*b.heap_.text);
    return 0 <=> (b <=> std::wstring_view(*a.heap_.text));
}

bool operator==(const CompactText& a, const CompactText& b) noexcept { return (a <=> b) == 0; }
