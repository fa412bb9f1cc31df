#include "model/CatalogueCounts.h"

#include "model/AppState.h"

namespace {

constexpr wchar_t kValidMark = L'\u2714';
constexpr wchar_t kInvalidMark = L'\u2718';

// The counts, and the sizes of the three containers they were last brought up
// to date with: a change that went past the brackets and altered one of the
// sizes makes the next reading count afresh instead of showing a drifted count.
struct KeptCounts {
    bool known = false;
    CatalogueCounts counts;
    size_t urls = 0, verdicts = 0, opens = 0;
};
KeptCounts g_kept;

void StampSizes() {
    g_kept.urls = g_app.allUrls.size();
    g_kept.verdicts = g_app.validationStatus.size();
    g_kept.opens = g_app.openCounts.size();
}

bool SizesMatch() {
    return g_kept.urls == g_app.allUrls.size() && g_kept.verdicts == g_app.validationStatus.size() &&
           g_kept.opens == g_app.openCounts.size();
}

// What one URL adds to the counts as the catalogue stands.
CatalogueCounts ShareOf(const std::wstring& url) {
    CatalogueCounts share;
    if (auto opens = g_app.openCounts.find(url); opens != g_app.openCounts.end())
        share.opened = opens->second;
    auto verdict = g_app.validationStatus.find(url);
    if (verdict == g_app.validationStatus.end() || verdict->second.empty()) return share;
    if (!g_app.allUrls.count(url)) return share;  // a verdict left behind by a deleted URL
    share.valid = verdict->second[0] == kValidMark;
    share.invalid = verdict->second[0] == kInvalidMark;
    return share;
}

void Apply(const CatalogueCounts& share, int sign) {
    g_kept.counts.valid += sign * share.valid;
    g_kept.counts.invalid += sign * share.invalid;
    g_kept.counts.opened += sign * share.opened;
}

}  // namespace

// The verdict map and the URL set share their order, so the verdicts of URLs
// still in the catalogue are found in one merged walk instead of a search per
// verdict.
CatalogueCounts RecountCatalogue() {
    CatalogueCounts counts;
    auto known = g_app.allUrls.begin();
    for (const auto& [url, status] : g_app.validationStatus) {
        if (status.empty() || (status[0] != kValidMark && status[0] != kInvalidMark)) continue;
        while (known != g_app.allUrls.end() && *known < url) ++known;
        if (known == g_app.allUrls.end()) break;
        if (*known != url) continue;
        ++(status[0] == kValidMark ? counts.valid : counts.invalid);
    }
    for (const auto& [url, opens] : g_app.openCounts) counts.opened += opens;
    return counts;
}

CatalogueCounts CurrentCatalogueCounts() {
    if (!g_kept.known || !SizesMatch()) {
        g_kept.counts = RecountCatalogue();
        g_kept.known = true;
        StampSizes();
    }
    return g_kept.counts;
}

void ForgetCatalogueCounts() { g_kept.known = false; }

// A container that changed size since the counts were last brought up to
// date was changed outside the brackets: the counts are dropped rather than
// adjusted from a state they do not describe.
void UncountUrl(const std::wstring& url) {
    if (g_kept.known && !SizesMatch()) g_kept.known = false;
    if (g_kept.known) Apply(ShareOf(url), -1);
}

void CountUrl(const std::wstring& url) {
    if (!g_kept.known) return;
    Apply(ShareOf(url), +1);
    StampSizes();
}

void UncountUrls(const std::vector<std::wstring>& urls) {
    for (const std::wstring& url : urls) UncountUrl(url);
}

void CountUrls(const std::vector<std::wstring>& urls) {
    for (const std::wstring& url : urls) CountUrl(url);
}

void SetValidationStatus(const std::wstring& url, const std::wstring& status) {
    UncountUrl(url);
    VerdictsForEdit()[url] = status;
    CountUrl(url);
}

void EraseValidationStatus(const std::wstring& url) {
    UncountUrl(url);
    VerdictsForEdit().erase(url);
    CountUrl(url);
}

void AddOpen(const std::wstring& url) {
    UncountUrl(url);
    ++EditCatalogue().openCounts[url];
    CountUrl(url);
}
