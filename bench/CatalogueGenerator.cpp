/*
 * Builds synthetic catalogues in the in-memory application state and writes them to SQLite through
 * the program's own save. FillCatalogue seeds a Mersenne Twister with a fixed value and creates 50
 * groups and 24 tags. It then draws each URL's address, title, stamps, usage, pin, reminder, tags
 * and group in a fixed order. Since the draws for URL i never depend on the total count, a smaller
 * catalogue is the first part of every larger one. WriteCatalogueFile resets the state, fills and
 * saves it, and checks the saved row count.
 */
#include "CatalogueGenerator.h"

#include <windows.h>

#include <cwchar>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "model/AppState.h"
#include "storage/Database.h"

namespace {

constexpr int kGroupCount = 50;
constexpr int kDomainCount = 2000;
// Fixed so that every run of every size works on the same data.
constexpr unsigned kSeed = 0x5eed2026u;

const wchar_t* const kWords[] = {
    L"guide",   L"release", L"notes",    L"how",     L"to",      L"build",  L"fast",     L"small",  L"windows",
    L"linux",   L"review",  L"recipe",   L"bread",   L"garden",  L"travel", L"budget",   L"weekly", L"report",
    L"design",  L"pattern", L"database", L"index",   L"query",   L"music",  L"playlist", L"video",  L"lecture",
    L"history", L"of",      L"the",      L"modern",  L"city",    L"map",    L"tutorial", L"intro",  L"advanced",
    L"tips",    L"news",    L"market",   L"science", L"space",   L"ocean",  L"health",   L"sleep",  L"coffee"};
constexpr int kWordCount = int(sizeof kWords / sizeof kWords[0]);

const wchar_t* const kTags[] = {L"work",  L"reading", L"later",   L"video",    L"docs",   L"reference",
                                L"fun",   L"shop",    L"recipes", L"travel",   L"news",   L"research",
                                L"tools", L"music",   L"finance", L"health",   L"social", L"learning",
                                L"code",  L"design",  L"home",    L"projects", L"ideas",  L"archive"};
constexpr int kTagCount = int(sizeof kTags / sizeof kTags[0]);

// "YYYY-MM-DD hh:mm:ss" for a number of minutes after the start of 2023, on a
// calendar of 28-day months: only valid-looking, ordered stamps are needed.
std::wstring StampAfter(long long minutes) {
    // Minute 50000 gives day 34 and minute-of-day 1040. That is year 2023, month 34/28%12+1 = 2
    // and day 34%28+1 = 7, at 17:20. The seconds are minutes*7%60 = 20, giving "2023-02-07
    // 17:20:20".
    long long days = minutes / 1440;
    int minuteOfDay = int(minutes % 1440);
    int year = 2023 + int(days / (28 * 12));
    int month = int(days / 28 % 12) + 1;
    int day = int(days % 28) + 1;
    wchar_t buf[32];
    swprintf(buf, 32, L"%04d-%02d-%02d %02d:%02d:%02d", year, month, day, minuteOfDay / 60, minuteOfDay % 60,
             int(minutes * 7 % 60));
    return buf;
}

std::wstring Words(std::mt19937& rng, int count, const wchar_t* separator) {
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        if (i) text += separator;
        // Picks one of the 45 words for each position. count is at least 1 wherever this is
        // called.
        text += kWords[rng() % kWordCount];
    }
    return text;
}

}  // namespace

void FillCatalogue(int urlCount) {
    EditCatalogue() = AppState{};
    // Size 0 stops here with an empty catalogue, the schema-only file.
    if (urlCount <= 0) return;
    std::mt19937 rng(kSeed);

    std::vector<int> groupIds;
    // Slot 0 holds the default group, so 49 created groups make 50 targets for the group draw at
    // the end of each URL.
    groupIds.push_back(DefaultGroupId());
    for (int g = 1; g < kGroupCount; ++g) {
        wchar_t name[64];
        swprintf(name, 64, L"Topic %02d %ls", g, kWords[g % kWordCount]);
        groupIds.push_back(CreateGroup(name));
        // Every third group (16 of the 49) also gets an update stamp.
        if (g % 3 == 0) EditCatalogue().groupUpdatedAt[name] = StampAfter(g * 97);
    }
    for (int t = 0; t < kTagCount; ++t) {
        EditCatalogue().tagNames.push_back(kTags[t]);
        EditCatalogue().tagUpdatedAt[kTags[t]] = StampAfter(t * 131);
    }

    for (int i = 0; i < urlCount; ++i) {
        wchar_t head[96];
        // The host is one of 2000 domains, site0000 to site1999.
        swprintf(head, 96, L"https://www.site%04u.example/", unsigned(rng() % kDomainCount));
        // The trailing index makes every URL distinct even when the domain and words repeat, so
        // exactly urlCount URLs are stored.
        std::wstring url = head + Words(rng, 1 + rng() % 3, L"/") + L"/" + std::to_wstring(i);
        if (rng() % 4 == 0) url += L"?ref=" + std::to_wstring(rng() % 100000);

        // About one in ten keeps no title, as when the page never answered.
        if (rng() % 10) EditCatalogue().titles[url] = Words(rng, 3 + rng() % 6, L" ");
        // Creation times are about 11 minutes apart, plus 0 to 9 minutes of jitter, so they never
        // go backwards.
        long long created = i * 11LL + rng() % 10;
        EditCatalogue().createdAt[url] = StampAfter(created);
        if (rng() % 2) EditCatalogue().updatedAt[url] = StampAfter(created + 1 + rng() % 5000);
        // About 30% of URLs have been opened, 3% are pinned and 2% carry a reminder.
        if (rng() % 10 < 3) {
            EditCatalogue().openCounts[url] = 1 + int(rng() % 50);
            EditCatalogue().lastOpenedAt[url] = StampAfter(created + 1 + rng() % 20000);
        }
        if (rng() % 100 < 3) EditCatalogue().pinnedUrls.insert(url);
        if (rng() % 100 < 2) {
            EditCatalogue().reminderDates[url] = StampAfter(created + 1440 + rng() % 100000);
            EditCatalogue().reminderActions[url] = static_cast<ReminderAction>(rng() % 3);
            EditCatalogue().reminderRepeats[url] = static_cast<ReminderRepeat>(rng() % 4);
        }
        // Makes zero to three draws and drops duplicates, so a URL carries at most three distinct
        // tags.
        int tagCount = int(rng() % 4);
        std::vector<std::wstring> tags;
        for (int k = 0; k < tagCount; ++k) {
            std::wstring tag = kTags[rng() % kTagCount];
            bool seen = false;
            for (const auto& t : tags) seen |= t == tag;
            if (!seen) tags.push_back(tag);
        }
        if (!tags.empty()) EditCatalogue().urlTags[url] = tags;

        AddUrlToGroup(groupIds[rng() % kGroupCount], url);
    }
}

bool WriteCatalogueFile(int urlCount, const std::wstring& dbPath) {
    ResetProcessState(dbPath);
    DeleteFileW(dbPath.c_str());
    FillCatalogue(urlCount);
    SaveCatalogue();
    // The save counts as complete only when the urls table holds exactly urlCount rows. For size
    // 0, an empty table matches.
    bool complete = CountRows(dbPath, "SELECT COUNT(*) FROM urls;") == urlCount;
    // The catalogue is cleared again, so the next file or measurement starts from an empty state.
    EditCatalogue() = AppState{};
    return complete;
}
