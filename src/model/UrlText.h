#pragma once
// A URL's text, held once however many per-URL attributes name it.
//
// Every distinct text lives in one shared node, found through a process-wide
// table: making a UrlText from a text already held costs a hash and a lookup,
// copying one costs a count, and two UrlTexts are equal exactly when they
// share a node. Keys of the catalogue's per-URL maps, its group lists, the
// grid's rows and the stored rows all point at the same node, so a catalogue
// of many attributes holds each URL's characters once.
//
// GUI thread only, like the catalogue: the counts and the table take no lock.
// Text handed to another thread is copied out as a std::wstring.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "model/NodePool.h"

class UrlText {
public:
    UrlText() noexcept = default;  // the empty text
    UrlText(const std::wstring& text) : node_(Intern(text)) {}
    UrlText(std::wstring&& text) : node_(Intern(std::move(text))) {}
    UrlText(const wchar_t* text) : node_(Intern(std::wstring_view(text))) {}
    explicit UrlText(std::wstring_view text) : node_(Intern(text)) {}
    UrlText(const UrlText& other) noexcept : node_(other.node_) {
        if (node_) ++node_->refs;
    }
    UrlText(UrlText&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    UrlText& operator=(const UrlText& other) noexcept {
        if (other.node_) ++other.node_->refs;
        Release();
        node_ = other.node_;
        return *this;
    }
    UrlText& operator=(UrlText&& other) noexcept {
        if (this != &other) {
            Release();
            node_ = other.node_;
            other.node_ = nullptr;
        }
        return *this;
    }
    ~UrlText() { Release(); }

    const std::wstring& str() const noexcept { return node_ ? node_->text : Empty(); }
    operator const std::wstring&() const noexcept { return str(); }
    std::wstring_view view() const noexcept { return str(); }

    // The std::wstring reads the code asks of a URL most.
    size_t size() const noexcept { return str().size(); }
    size_t length() const noexcept { return str().size(); }
    bool empty() const noexcept { return node_ == nullptr; }
    const wchar_t* c_str() const noexcept { return str().c_str(); }
    const wchar_t* data() const noexcept { return str().data(); }
    wchar_t operator[](size_t i) const noexcept { return str()[i]; }
    std::wstring::const_iterator begin() const noexcept { return str().begin(); }
    std::wstring::const_iterator end() const noexcept { return str().end(); }

    // The text when it is held already, sharing its node; the empty text
    // when it is not (nothing is made).
    static UrlText IfHeld(std::wstring_view text);
    // Equal for equal texts, different for different ones; reading it
    // touches nothing but the handle (no cache miss on the node).
    const void* Identity() const noexcept { return node_; }

    // The hash the table keeps for the text; the same as HashOf(str()).
    size_t Hash() const noexcept { return node_ ? node_->hash : HashOf(std::wstring_view()); }
    static size_t HashOf(std::wstring_view text) noexcept;
    // How many distinct texts are held now (for tests and the memory count).
    static size_t HeldTexts() noexcept;
    // The slots of the table that finds them (eight bytes each).
    static size_t TableSlots() noexcept;
    // Makes room in that table for `total` texts in all, so that holding
    // them does not grow it step by step (each step reads every held node
    // again). Texts held already count: a load of a catalogue whose texts
    // are still held (the file read again) needs no more room.
    static void ReserveHeld(size_t total);
    // The bytes one held text takes in its node, beyond its characters.
    static constexpr size_t kNodeBytes = sizeof(uint32_t) * 2 + sizeof(std::wstring);
    // The shares of this text held anywhere; 0 for the empty text.
    uint32_t Shares() const noexcept { return node_ ? node_->refs : 0; }

    friend bool operator==(const UrlText& a, const UrlText& b) noexcept { return a.node_ == b.node_; }
    friend bool operator==(const UrlText& a, const std::wstring& b) noexcept { return a.view() == b; }
    friend bool operator==(const UrlText& a, std::wstring_view b) noexcept { return a.view() == b; }
    friend bool operator==(const UrlText& a, const wchar_t* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const UrlText& a, const UrlText& b) noexcept {
        if (a.node_ == b.node_) return std::strong_ordering::equal;
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const UrlText& a, const std::wstring& b) noexcept {
        return a.view() <=> std::wstring_view(b);
    }
    friend std::strong_ordering operator<=>(const UrlText& a, std::wstring_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::strong_ordering operator<=>(const UrlText& a, const wchar_t* b) noexcept {
        return a.view() <=> std::wstring_view(b);
    }

private:
    struct Node {
        uint32_t refs;
        uint32_t hash;
        std::wstring text;
    };
    static Node* Intern(std::wstring_view text);
    static Node* Intern(const std::wstring& text) { return Intern(std::wstring_view(text)); }
    static Node* Intern(std::wstring&& text);
    // The held node of a text, shared once more; nullptr when none is held.
    static Node* Share(std::wstring_view text, uint32_t hash);
    static Node* Hold(std::wstring&& text, uint32_t hash);
    static void Forget(Node* node) noexcept;
    static const std::wstring& Empty() noexcept;
    void Release() noexcept {
        if (node_ && --node_->refs == 0) Forget(node_);
    }

    Node* node_ = nullptr;
};

// Hashes a UrlText and a text alike, so unordered containers keyed by
// UrlText can be searched with a plain text.
struct UrlTextHash {
    using is_transparent = void;
    size_t operator()(const UrlText& url) const noexcept { return url.Hash(); }
    size_t operator()(const std::wstring& text) const noexcept { return UrlText::HashOf(text); }
    size_t operator()(std::wstring_view text) const noexcept { return UrlText::HashOf(text); }
};

template <>
struct std::hash<UrlText> {
    size_t operator()(const UrlText& url) const noexcept { return url.Hash(); }
};

// Per-URL containers, searchable with a plain text without making a UrlText.
// Their nodes come from the node pool: a catalogue holds several per URL.
template <class Value>
using UrlMap = std::map<UrlText, Value, std::less<>, NodeAllocator<std::pair<const UrlText, Value>>>;
using UrlSet = std::set<UrlText, std::less<>, NodeAllocator<UrlText>>;
