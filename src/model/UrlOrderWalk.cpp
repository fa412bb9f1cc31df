/*
 * Gives each URL its position in the set's ascending order, found again by one hash lookup, or
 * kNone.
 */
#include "model/UrlOrderWalk.h"

UrlOrdinals::UrlOrdinals(const UrlSet& urls) {
    ordinal_.reserve(urls.size());
    std::size_t next = 0;
    for (const UrlText& url : urls) ordinal_.emplace(url.view(), next++);
}

std::size_t UrlOrdinals::Find(const std::wstring& url) const {
    auto it = ordinal_.find(url);
    return it == ordinal_.end() ? kNone : it->second;
}
