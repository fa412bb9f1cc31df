#include "model/UrlOrderWalk.h"

UrlOrdinals::UrlOrdinals(const std::set<std::wstring>& urls) {
    ordinal_.reserve(urls.size());
    std::size_t next = 0;
    for (const std::wstring& url : urls) ordinal_.emplace(url, next++);
}

std::size_t UrlOrdinals::Find(const std::wstring& url) const {
    auto it = ordinal_.find(url);
    return it == ordinal_.end() ? kNone : it->second;
}
