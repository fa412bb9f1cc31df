#pragma once
// The lookups an import makes once per URL, kept in hash tables for the
// length of one import: groups and tags by name, letter case aside (A-Z
// only, as names compare everywhere). Without them each URL of a large file
// would search every group or every tag. Nothing else may add groups or
// tags to the catalogue while one of these lives.
#include <cstddef>
#include <string>
#include <unordered_map>

class ImportGroupIndex {
   public:
    ImportGroupIndex();  // indexes the catalogue's groups as they are now
    // Position in g_app.groups of the group with this name letter case
    // aside; when there is none, one is appended under the name as given
    // (with a fresh id) and `created` is set. The name must not be empty.
    size_t FindOrAppend(const std::wstring& name, bool& created);

   private:
    std::unordered_map<std::wstring, size_t> positions_;
};

class ImportTagIndex {
   public:
    ImportTagIndex();  // indexes the tag vocabulary as it is now
    // Position in g_app.tagNames of the tag with this name letter case
    // aside; when there is none, the name is appended and `added` is set.
    size_t FindOrAppend(const std::wstring& name, bool& added);

   private:
    std::unordered_map<std::wstring, size_t> positions_;
};
