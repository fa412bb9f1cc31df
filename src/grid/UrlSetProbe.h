#pragma once
// Tells whether a URL is in a small set (the selection, the URLs whose title
// changed) while a whole row list or catalogue is walked. Almost every URL is
// turned away by its length alone, read from the string object without
// touching its text; the few left are looked up in a hash of the set. A walk
// over 100,000 rows with one URL in the set then costs about what reading the
// list costs, not 100,000 set lookups.
#include <bitset>
#include <set>
#include <string>

#include "grid/UrlIndex.h"

class UrlSetProbe {
   public:
    explicit UrlSetProbe(const std::set<std::wstring>& members)
        : empty_(members.empty()), index_(members, [](const std::wstring& url) { return &url; }) {
        for (const std::wstring& url : members) lengths_.set(LengthBit(url));
    }

    bool Empty() const { return empty_; }
    bool Holds(const std::wstring& url) const {
        return !empty_ && lengths_.test(LengthBit(url)) && index_.Find(url) != nullptr;
    }

   private:
    static constexpr size_t kLengthBits = 4096;
    static size_t LengthBit(const std::wstring& url) {
        return url.size() < kLengthBits ? url.size() : kLengthBits - 1;
    }

    bool empty_;
    std::bitset<kLengthBits> lengths_;
    UrlIndex index_;
};
