#pragma once
// The favicons table: each host's icon exactly as it was downloaded, so that
// later runs draw it without the network. Rows are only ever inserted.
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

// Fills the favicon images and their host index from the open database;
// rows that are empty, already known or not an image are skipped (a host
// without a usable icon is asked again). Silent on every error.
void LoadFaviconCache(sqlite3* db);

// Inserts one row per host in one transaction; a host already stored keeps
// its row. Errors are ignored: the icon is then fetched again next run.
void StoreFavicons(const std::vector<std::pair<std::wstring, std::string>>& icons);
void StoreFavicon(const std::wstring& domain, const std::string& bytes);
