#pragma once
// Finding or creating the group for an imported folder name, for an import
// that files many URLs into many folders: the catalogue's group names are
// indexed once, so each lookup is one hash instead of a walk over the groups.
#include <string>
#include <unordered_map>

class GroupNameIndex {
   public:
    // Indexes g_app.groups as they are now.
    GroupNameIndex();
    // The id of the group with this name, letter case (A-Z) aside, appending
    // a new group with exactly this name when there is none; `created` tells
    // which. The name must not be empty. Groups must only be added through
    // this index while it is in use.
    int FindOrCreate(const std::wstring& name, bool& created);

   private:
    std::unordered_map<std::wstring, int> idByFoldedName_;
};
