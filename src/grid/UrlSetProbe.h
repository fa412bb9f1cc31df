#pragma once
// Tells whether a URL is in a small set (the selection, the URLs whose title
// changed) while a whole row list or catalogue is walked. Almost every URL is
// turned away by its length alone, read from the string object without
// touching its text; the few left are looked up in a hash of the set. A walk
// over 100,000 rows with one URL in the set then costs about what reading the
// list costs, not 100,000 set lookups.
#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "grid/UrlIndex.h"
#include "model/UrlText.h"

// Tells whether a shared URL text is one of a set of them (the pinned URLs)
// by its identity alone, without reading the text: a hash of the text would
// read every row's URL from its own heap block.
class UrlIdentitySet {
   public:
    explicit UrlIdentitySet(const UrlSet& members) : empty_(members.empty()) {
        identities_.reserve(members.size());
        for (const UrlText& url : members) identities_.insert(url.Identity());
    }
    bool Holds(const UrlText& url) const { return !empty_ && identities_.count(url.Identity()) != 0; }

   private:
    bool empty_;
    std::unordered_set<const void*> identities_;
};

class UrlSetProbe {
   public:
    explicit UrlSetProbe(const std::set<std::wstring>& members)
        : empty_(members.empty()), index_(members, [](const std::wstring& url) { return &url; }) {
        for (const std::wstring& url : members) {
            lengths_.set(LengthBit(url));
            if (UrlText held = UrlText::IfHeld(url); !held.empty()) {
                identityBits_.set(IdentityBit(held.Identity()));
                identities_.insert(held.Identity());
                held_.push_back(std::move(held));
            }
        }
    }

    bool Empty() const { return empty_; }
    bool Holds(const std::wstring& url) const {
        return !empty_ && lengths_.test(LengthBit(url)) && index_.Find(url) != nullptr;
    }
    // A shared text is told apart by its identity alone: reading its length
    // would cost a cache miss per row at 1,000,000 rows.
    bool Holds(const UrlText& url) const {
        return !empty_ && identityBits_.test(IdentityBit(url.Identity())) && identities_.count(url.Identity());
    }

   private:
    static constexpr size_t kLengthBits = 4096;
    static size_t LengthBit(const std::wstring& url) {
        return url.size() < kLengthBits ? url.size() : kLengthBits - 1;
    }

    static size_t IdentityBit(const void* identity) {
        const auto bits = reinterpret_cast<uintptr_t>(identity);
        return ((bits >> 4) ^ (bits >> 16)) % kLengthBits;
    }

    bool empty_;
    std::bitset<kLengthBits> lengths_;
    UrlIndex index_;
    std::vector<UrlText> held_;  // keeps the identities below from being reused
    std::bitset<kLengthBits> identityBits_;
    std::unordered_set<const void*> identities_;
};
