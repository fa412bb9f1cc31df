#pragma once
// A text kept in 24 bytes when it is short and plain ASCII, as every stamp
// ("YYYY-MM-DD hh:mm:ss") and reminder date is: one byte a character and no
// heap block, where a std::wstring of 19 characters takes its own heap block
// beside 32 bytes of its own. Longer plain ASCII (most page titles) takes one
// heap block of a byte a character; any other text is kept whole on the heap
// as a std::wstring. Every text reads back exactly as it was given.
//
// It reads as a std::wstring (made on each read) and compares with one, so
// the maps of stamps can be used the way maps of std::wstring were.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class CompactText {
   public:
    CompactText() noexcept { inline_.length = 0; }
    explicit CompactText(std::wstring_view text) { Assign(text); }
    CompactText(const std::wstring& text) { Assign(text); }
    CompactText(const wchar_t* text) { Assign(std::wstring_view(text)); }
    CompactText(const CompactText& other);
    CompactText(CompactText&& other) noexcept : inline_(other.inline_) { other.inline_.length = 0; }
    CompactText& operator=(const CompactText& other);
    CompactText& operator=(CompactText&& other) noexcept;
    CompactText& operator=(std::wstring_view text);
    CompactText& operator=(const std::wstring& text) { return *this = std::wstring_view(text); }
    CompactText& operator=(const wchar_t* text) { return *this = std::wstring_view(text); }
    ~CompactText() { Release(); }

    std::wstring str() const;
    operator std::wstring() const { return str(); }
    // Appends the text to `out` without making a std::wstring of it first.
    void AppendTo(std::wstring& out) const;
    size_t size() const noexcept {
        return IsInline() ? inline_.length : IsWide() ? heap_.wide->size() : heap_.length;
    }
    size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }

    // Code-point order, as std::wstring compares.
    friend std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept;
    friend bool operator==(const CompactText& a, const CompactText& b) noexcept;
    friend std::strong_ordering operator<=>(const CompactText& a, std::wstring_view b) noexcept;
    friend bool operator==(const CompactText& a, std::wstring_view b) noexcept;
    friend bool operator==(const CompactText& a, const std::wstring& b) noexcept {
        return a == std::wstring_view(b);
    }
    friend bool operator==(const CompactText& a, const wchar_t* b) noexcept {
        return a == std::wstring_view(b);
    }
    friend std::wstring operator+(std::wstring a, const CompactText& b) { return a += b.str(); }
    friend std::wstring operator+(const wchar_t* a, const CompactText& b) { return std::wstring(a) + b; }

    // From text known to be plain ASCII (bytes below 0x80), such as a stored
    // stamp as the database hands it over: no std::wstring is made for it.
    static CompactText FromPlainAscii(std::string_view ascii);

    // The text's size() characters when it is plain ASCII (so also its UTF-8
    // form); null when it is kept wide.
    const char* AsciiChars() const noexcept {
        return IsInline() ? inline_.chars : IsWide() ? nullptr : heap_.ascii;
    }
    // The text when it is not plain ASCII; null when it is.
    const std::wstring* WideText() const noexcept { return IsWide() ? heap_.wide : nullptr; }

    // Longest text kept without a heap block.
    static constexpr size_t kInlineLength = 23;
    // Whether this text has a heap block (for tests and the memory count).
    bool OnHeap() const noexcept { return !IsInline(); }

   private:
    static constexpr uint8_t kWideOnHeap = 0xFF;
    static constexpr uint8_t kAsciiOnHeap = 0xFE;
    bool IsInline() const noexcept { return inline_.length < kAsciiOnHeap; }
    bool IsWide() const noexcept { return inline_.length == kWideOnHeap; }
    // `chars` is plain ASCII, bytes or code units.
    template <class Char>
    void AssignAscii(const Char* chars, size_t length);
    void Assign(std::wstring_view text);
    void Release() noexcept;

    struct Inline {
        char chars[kInlineLength];
        uint8_t length;  // kAsciiOnHeap or kWideOnHeap when the text lives in `heap_`
    };
    struct Heap {
        union {
            char* ascii;        // `length` bytes, no terminator
            std::wstring* wide;
        };
        uint32_t length;
        char unused[kInlineLength - sizeof(char*) - sizeof(uint32_t)];
        uint8_t tag;  // kAsciiOnHeap or kWideOnHeap
    };
    union {
        Inline inline_;
        Heap heap_;
    };
};
static_assert(sizeof(CompactText) == 24);
