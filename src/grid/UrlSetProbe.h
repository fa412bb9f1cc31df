#pragma once
// Tells whether a URL is in a set (the selection, the URLs whose title
// changed, the pinned URLs) while a whole row list or catalogue is walked.
// A URL is told by the identity of its shared text, never by reading the
// text, which would cost a cache miss per row at 1,000,000 rows. Almost
// every URL is turned away by one bit of its identity; the few left are
// looked up in a hash of the identities.
#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/UrlText.h"

class UrlSetProbe {
   public:
    // The catalogue's own set (the pinned URLs): its texts are shared already.
    explicit UrlSetProbe(const UrlSet& members) : empty_(members.empty()) {
        identities_.reserve(members.size());
        for (const UrlText& url : members) Add(url);
    }
    // A set of plain texts: each is found among the shared texts, and one
    // that is not held names no row.
    explicit UrlSetProbe(const std::set<std::wstring>& members) : empty_(members.empty()) {
        for (const std::wstring& url : members)
            if (UrlText held = UrlText::IfHeld(url); !held.empty()) {
                Add(held);
                held_.push_back(std::move(held));
            }
    }

    bool Empty() const { return empty_; }
    bool Holds(const UrlText& url) const {
        return !empty_ && bits_.test(Bit(url.Identity())) && identities_.count(url.Identity()) != 0;
    }

   private:
    static constexpr size_t kBits = 4096;
    static size_t Bit(const void* identity) {
        const auto bits = reinterpret_cast<uintptr_t>(identity);
        return ((bits >> 4) ^ (bits >> 16)) % kBits;
    }
    void Add(const UrlText& url) {
        bits_.set(Bit(url.Identity()));
        identities_.insert(url.Identity());
    }

    bool empty_;
    std::vector<UrlText> held_;  // keeps the identities below from being reused
    std::bitset<kBits> bits_;
    std::unordered_set<const void*> identities_;
};
