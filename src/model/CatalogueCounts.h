#pragma once
// The catalogue counters the status bar shows that no container holds as a
// size: URLs with a reachable or unreachable verdict, and the sum of all open
// counts. They are kept as the catalogue changes, so that the status bar,
// which is updated after every key, click and keystroke, never walks the
// catalogue. Code that changes a URL's verdict, open count or membership one
// URL at a time brackets the change with UncountUrl/CountUrl (or uses the
// helpers below); code that replaces the catalogue in bulk calls
// ForgetCatalogueCounts, and the next reading counts afresh in one walk.
#include <string>
#include <vector>

struct CatalogueCounts {
    long long valid = 0;    // URLs of allUrls whose verdict starts with U+2714
    long long invalid = 0;  // URLs of allUrls whose verdict starts with U+2718
    long long opened = 0;   // sum of every value in openCounts

    bool operator==(const CatalogueCounts&) const = default;
};

// The kept counts, counted afresh first when they are not known.
CatalogueCounts CurrentCatalogueCounts();
// A full count from the catalogue, whatever is kept.
CatalogueCounts RecountCatalogue();
void ForgetCatalogueCounts();

// Takes the URL's share out of the kept counts before its verdict, open
// count or membership of allUrls changes, and puts the new share back after.
void UncountUrl(const std::wstring& url);
void CountUrl(const std::wstring& url);
void UncountUrls(const std::vector<std::wstring>& urls);
void CountUrls(const std::vector<std::wstring>& urls);

// The common single changes, bracketed.
void SetValidationStatus(const std::wstring& url, const std::wstring& status);
void EraseValidationStatus(const std::wstring& url);
void AddOpen(const std::wstring& url);
