#pragma once
// Reading the per-URL attributes of many URLs at once. The attribute maps are
// ordered by URL, as is the catalogue's URL set, so walking a map alongside
// the set finds every URL's value in one pass over the map, where a search
// per URL walks a path of string compares through a tree that, at 100,000
// URLs, no longer fits the cache.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/UrlText.h"

// Walks an ordered map alongside keys visited in ascending order.
template <typename Map>
class OrderedCursor {
   public:
    explicit OrderedCursor(const Map& map) : it_(map.begin()), end_(map.end()) {}
    // `key` is a std::wstring or a UrlText. Keys of the catalogue share their
    // text's node: a UrlText key that matches is told by its node alone,
    // without reading the characters.
    template <class Key>
    const typename Map::mapped_type* Find(const Key& key) {
        while (it_ != end_ && it_->first < key) ++it_;
        return it_ != end_ && it_->first == key ? &it_->second : nullptr;
    }

   private:
    typename Map::const_iterator it_, end_;
};

// The same for an ordered set.
class SetCursor {
   public:
    explicit SetCursor(const UrlSet& set) : it_(set.begin()), end_(set.end()) {}
    bool Contains(const std::wstring& key) {
        while (it_ != end_ && *it_ < key) ++it_;
        return it_ != end_ && *it_ == key;
    }

   private:
    UrlSet::const_iterator it_, end_;
};

// Each URL's position in the order of a URL set (the catalogue's allUrls), so
// that values gathered by such a walk into a vector are found again with one
// hash lookup. The set must not change while this lives: it keeps views of
// its keys.
class UrlOrdinals {
   public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    explicit UrlOrdinals(const UrlSet& urls);
    // kNone for a URL outside the set.
    std::size_t Find(const std::wstring& url) const;
    std::size_t size() const { return ordinal_.size(); }

   private:
    std::unordered_map<std::wstring_view, std::size_t> ordinal_;
};
