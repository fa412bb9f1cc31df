#pragma once
// A text kept in 24 bytes when it is short and plain ASCII, as every stamp
// ("YYYY-MM-DD hh:mm:ss") and reminder date is: one byte a character and no
// heap block, where a std::wstring of 19 characters takes its own heap block
// beside 32 bytes of its own. Any other text is kept whole on the heap, so
// every text reads back exactly as it was given.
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
    size_t size() const noexcept { return IsInline() ? inline_.length : heap_.text->size(); }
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

    // The text's characters when it is kept inline (plain ASCII, so also its
    // UTF-8 form); null when it is on the heap.
    const char* InlineChars() const noexcept { return IsInline() ? inline_.chars : nullptr; }
    // The text when it is kept on the heap; null when it is inline.
    const std::wstring* HeapText() const noexcept { return IsInline() ? nullptr : heap_.text; }

    // Longest text kept without a heap block.
    static constexpr size_t kInlineLength = 23;
    // Whether this text has a heap block (for tests and the memory count).
    bool OnHeap() const noexcept { return !IsInline(); }

   private:
    static constexpr uint8_t kOnHeap = 0xFF;
    bool IsInline() const noexcept { return inline_.length != kOnHeap; }
    void Assign(std::wstring_view text);
    void Release() noexcept;

    struct Inline {
        char chars[kInlineLength];
        uint8_t length;  // kOnHeap when the text lives in `heap_`
    };
    struct Heap {
        std::wstring* text;
        char unused[kInlineLength - sizeof(std::wstring*)];
        uint8_t tag;  // kOnHeap
    };
    union {
        Inline inline_;
        Heap heap_;
    };
};
static_assert(sizeof(CompactText) == 24);
