#pragma once
// The save after a capture: when the stored rows matched the catalogue at
// the last save and the capture only appended new URLs to the ends of their
// groups, the whole rewrite would change nothing but those rows (and the
// urls sequence); they are written alone, with the ids the rewrite gives them.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/SaveSteps.h"
#include "storage/StoredRows.h"

namespace save_detail {

// Whether writing the filed URLs alone is exact: the stored rows matched
// the catalogue, no group row was deleted by this save, every group with
// URLs has a row, and the catalogue grew by these URLs only. `firstNew`
// receives, per catalogue group, the position of its first filed URL.
bool OnlyFiledRowsDiffer(const StoredRows& rows, const std::vector<std::wstring>& filed,
                         const std::map<std::wstring, int64_t>& groupsBefore,
                         const std::map<std::wstring, int64_t>& groupRowIds, std::vector<size_t>& firstNew);

// Inserts the filed rows in the rewrite's walk, the sequence advanced for
// every row before each as the rewrite's upserts advance it. False when the
// statement cannot be prepared.
bool WriteFiledUrlRows(SaveTransaction& tx, sqlite3* db, StoredRows& rows,
                       const std::map<std::wstring, int64_t>& groupRowIds, const std::vector<size_t>& firstNew,
                       bool& exact);

// The tag links of the filed rows; every other row's links stay as they are,
// which holds when no tag row came or went.
void WriteFiledTagLinks(SaveTransaction& tx, sqlite3* db, StoredRows& rows, const std::vector<std::wstring>& filed,
                        const std::unordered_map<std::wstring, int64_t>& tagIds, bool& exact);

}  // namespace save_detail
