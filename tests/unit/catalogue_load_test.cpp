/*
 * Tests for LoadCatalogue, which reads a SQLite file into the shared in-memory catalogue reached
 * through EditCatalogue(). Each test builds the file first: Store creates the schema through
 * OpenDatabase, closes that connection, and then writes rows by hand through a raw connection. The
 * test then calls LoadCatalogue and checks what came back: group merging, member order, per-URL
 * values, tags, rules and stamps. Several tests call DefaultGroupId before loading, so the default
 * group already exists when the load runs.
 */
#include <climits>

#include "storage/Database.h"
#include "storage/SqliteHandles.h"
#include "storage_test_support.h"
#include "url_text_support.h"

namespace {

using Names = std::vector<std::wstring>;

}  // namespace

class CatalogueLoad : public StorageTest {
   protected:
    // Creates the schema the way the program does, then adds rows by hand.
    void Store(const std::string& sql) {
        {
            // The inner scope closes the program's connection before the raw one opens, so the
            // hand-written rows land in a schema the program itself made.
            SqliteConnection db(OpenDatabase());
            ASSERT_TRUE(db);
        }
        RawDb raw(dbPath_);
        // On failure the message shows SQLite's own error text for the statement.
        ASSERT_EQ(raw.Exec(sql), SQLITE_OK) << sqlite3_errmsg(raw.get());
    }

    // Group names in catalogue order; the default group is expected first.
    static Names GroupNames() {
        Names names;
        for (const UrlGroup& g : EditCatalogue().groups) names.push_back(g.name);
        return names;
    }
};

TEST_F(CatalogueLoad, EmptyDatabaseLeavesTheDefaultGroupAndEmptiesTagsAndRules) {
    // An empty statement leaves only the schema.
    Store("");
    DefaultGroupId();
    // These leftovers make the test fail if the load merged tags and rules into the old lists
    // instead of replacing them.
    EditCatalogue().tagNames = {L"left over"};
    EditCatalogue().autoTagRules = {{L"a", L"b"}};
    EditCatalogue().autoGroupRules = {{L"c", L"d"}};
    LoadCatalogue();
    EXPECT_EQ(GroupNames(), Names{L"Uncategorized"});
    EXPECT_TRUE(EditCatalogue().allUrls.empty());
    EXPECT_TRUE(EditCatalogue().tagNames.empty());
    EXPECT_TRUE(EditCatalogue().autoTagRules.empty());
    EXPECT_TRUE(EditCatalogue().autoGroupRules.empty());
    // The loading flag must be cleared once the load returns.
    EXPECT_FALSE(g_catalogueLoading);
}

TEST_F(CatalogueLoad, StoredGroupsMergeByNameBehindTheDefaultGroup) {
    // Read in sort_order: Work, WORK, Home, uncategorized, then the group with an empty name. WORK
    // merges into Work and uncategorized into the default group, regardless of letter case. The
    // group with the empty name is dropped together with its URL, and so is the URL of group 99,
    // which has no group row.
    Store(
        "INSERT INTO groups (id, name, updated, sort_order) VALUES "
        "(10, 'Work', NULL, 0), (11, 'uncategorized', '2021-01-01 00:00:00', 3), (12, 'WORK', NULL, 1),"
        "(13, 'Home', NULL, 2), (14, '', NULL, 4);"
        "INSERT INTO urls (group_id, url, sort_order) VALUES "
        "(10, 'https://w2/', 1), (10, 'https://w1/', 0), (12, 'https://w3/', 0), (11, 'https://u1/', 0),"
        "(13, 'https://h1/', 0), (14, 'https://lost/', 0), (99, 'https://orphan/', 0);");
    DefaultGroupId();
    LoadCatalogue();
    EXPECT_EQ(GroupNames(), (Names{L"Uncategorized", L"Work", L"Home"}));
    ASSERT_EQ(EditCatalogue().groups.size(), 3u);
    EXPECT_EQ(EditCatalogue().groups[0].urls, Names{L"https://u1/"});
    // Work's own rows come by place (w1 at 0, w2 at 1), and the URL of the merged WORK group
    // follows them.
    EXPECT_EQ(EditCatalogue().groups[1].urls, (Names{L"https://w1/", L"https://w2/", L"https://w3/"}));
    EXPECT_EQ(EditCatalogue().groups[2].urls, Names{L"https://h1/"});
    // The stamp is keyed by the name as stored, lower case, not by the name of the group it merged
    // into.
    EXPECT_EQ(EditCatalogue().groupUpdatedAt,
              (std::map<std::wstring, std::wstring>{{L"uncategorized", L"2021-01-01 00:00:00"}}));
    EXPECT_EQ(EditCatalogue().allUrls.count(L"https://lost/") + EditCatalogue().allUrls.count(L"https://orphan/"), 0u);
}

// Members come in their stored places, whatever order the rows were
// written in; equal places keep the order of the rows. Places of a kind this
// program never writes (a fraction, a text) go where SQLite orders them:
// numbers by value, then texts.
TEST_F(CatalogueLoad, MembersComeInTheirStoredPlacesWhateverOrderTheRowsHave) {
    struct Case {
        const char* name;
        const char* urls;  // rows of group 1, then of group 2
        Names first, second;
    } cases[] = {
        {"integer places",
         "(1, 1, 'https://d/', 3), (2, 1, 'https://b/', 1), (3, 2, 'https://y/', 1), (4, 1, 'https://c/', 2),"
         "(5, 1, 'https://a/', 0), (6, 2, 'https://x/', 0)",
         {L"https://a/", L"https://b/", L"https://c/", L"https://d/"},
         {L"https://x/", L"https://y/"}},
        {"equal places in row order",
         "(9, 1, 'https://late/', 1), (2, 1, 'https://tie-1/', 0), (7, 1, 'https://tie-2/', 0),"
         "(4, 2, 'https://only/', 5)",
         {L"https://tie-1/", L"https://tie-2/", L"https://late/"},
         {L"https://only/"}},
        {"fractions and texts",
         "(1, 1, 'https://text/', 'x'), (2, 1, 'https://half/', 1.5), (3, 1, 'https://two/', 2),"
         "(4, 1, 'https://one/', 1), (5, 2, 'https://x/', '0'), (6, 2, 'https://y/', -1)",
         {L"https://one/", L"https://half/", L"https://two/", L"https://text/"},
         {L"https://y/", L"https://x/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue and the file are both reset, so each case loads only its own rows.
        EditCatalogue() = AppState{};
        DeleteFileW(dbPath_.c_str());
        Store(
            std::string("INSERT INTO groups (id, name, sort_order) VALUES (2, 'Second', 1), (1, 'First', 0);"
                        "INSERT INTO urls (id, group_id, url, sort_order) VALUES ") +
            c.urls + ";");
        DefaultGroupId();
        ASSERT_TRUE(LoadCatalogue().complete());
        ASSERT_EQ(GroupNames(), (Names{L"Uncategorized", L"First", L"Second"}));
        EXPECT_EQ(EditCatalogue().groups[1].urls, c.first);
        EXPECT_EQ(EditCatalogue().groups[2].urls, c.second);
    }
}

// The four rows each cover one kind of value: full values, NULLs, empty texts and zeros, and
// numbers beyond the ranges used.
TEST_F(CatalogueLoad, RowValuesBecomeEntriesOnlyWhereTheyCarrySomething) {
    Store(
        "INSERT INTO groups (id, name) VALUES (1, 'G');"
        "INSERT INTO urls (group_id, url, sort_order, title, created, updated, open_count, last_opened, "
        "pinned,"
        " reminder_date, reminder_action, reminder_repeat) VALUES "
        "(1, 'https://notify/', 0, 'T', '2020-01-01 00:00:00', '2020-02-02 00:00:00', 4, '2020-03-03 "
        "00:00:00',"
        " 1, '2025-01-01 08:00', 0, 0),"
        "(1, 'https://no-date/', 1, NULL, NULL, NULL, 0, NULL, 0, NULL, 2, 1),"
        "(1, 'https://weekly/', 2, '', '', '', 0, '', 0, '2025-01-01 08:00', 1, 2),"
        "(1, 'https://huge/', 3, NULL, NULL, NULL, 5000000000, NULL, 4294967296, '2025-01-01 08:00', 7, 9);");
    LoadCatalogue();
    const std::wstring notify = L"https://notify/", noDate = L"https://no-date/", weekly = L"https://weekly/",
                       huge = L"https://huge/";
    EXPECT_EQ(EditCatalogue().titles, (std::map<std::wstring, std::wstring>{{notify, L"T"}}));
    EXPECT_EQ(EditCatalogue().updatedAt, (std::map<std::wstring, std::wstring>{{notify, L"2020-02-02 00:00:00"}}));
    EXPECT_EQ(EditCatalogue().lastOpenedAt, (std::map<std::wstring, std::wstring>{{notify, L"2020-03-03 00:00:00"}}));
    // A stored count beyond the counter's range stays at its largest value.
    EXPECT_EQ(EditCatalogue().openCounts, (std::map<std::wstring, int>{{notify, 4}, {huge, INT_MAX}}));
    // A pinned value of 4294967296 still counts as pinned, even though its low 32 bits are all
    // zero.
    EXPECT_EQ(EditCatalogue().pinnedUrls, (std::set<std::wstring>{notify, huge}));
    // The NULL reminder date gives no date entry, and as the next check shows, no action entry
    // either, even though the row stores action 2.
    EXPECT_EQ(EditCatalogue().reminderDates.count(noDate), 0u);
    // The stored actions traced: 0 becomes Notify, 1 becomes Open, and the out-of-range 7 becomes
    // Notify.
    EXPECT_EQ(EditCatalogue().reminderActions,
              (std::map<std::wstring, ReminderAction>{{notify, ReminderAction::Notify},
                                                      {weekly, ReminderAction::Open},
                                                      {huge, ReminderAction::Notify}}));
    // Only weekly's repeat value 2 makes an entry. The 0 on notify, the out-of-range 9 on huge and
    // the 1 on the row without a date give none.
    EXPECT_EQ(EditCatalogue().reminderRepeats,
              (std::map<std::wstring, ReminderRepeat>{{weekly, ReminderRepeat::Weekly}}));
    // The stored stamp is taken; a row without one is stamped with the load time.
    EXPECT_EQ(EditCatalogue().createdAt[notify], L"2020-01-01 00:00:00");
    for (const std::wstring& url : {noDate, weekly}) {
        ASSERT_EQ(EditCatalogue().createdAt.count(url), 1u);
        // 19 characters, the same form as the stored stamps, such as 2020-01-01 00:00:00.
        EXPECT_EQ(EditCatalogue().createdAt[url].size(), 19u);
        EXPECT_NE(EditCatalogue().createdAt[url], L"2020-01-01 00:00:00");
    }
}

TEST_F(CatalogueLoad, TagsComeBackInCodePointOrderAndRulesInStoredOrder) {
    Store(
        "INSERT INTO tags (name, updated) VALUES ('beta', NULL), ('Zulu', '2022-02-02 02:02:02'), ('alpha', "
        "NULL),"
        " ('Alpha', NULL), ('', NULL), ('\xc3\xa9t\xc3\xa9', NULL);"
        "INSERT INTO auto_tag_rules (pattern, tag_name) VALUES ('z', 'beta'), ('', 'x'), ('a', 'alpha');"
        "INSERT INTO auto_group_rules (pattern, group_name) VALUES ('q', 'G2'), ('p', 'G1'), ('r', '');");
    LoadCatalogue();
    // Upper-case letters come before lower-case ones and the accented name comes last. The tag
    // with the empty name is dropped.
    EXPECT_EQ(EditCatalogue().tagNames, (Names{L"Alpha", L"Zulu", L"alpha", L"beta", L"\u00e9t\u00e9"}));
    EXPECT_EQ(EditCatalogue().tagUpdatedAt, (std::map<std::wstring, std::wstring>{{L"Zulu", L"2022-02-02 02:02:02"}}));
    // The rule with the empty pattern is dropped, as is the group rule with an empty target.
    ASSERT_EQ(EditCatalogue().autoTagRules.size(), 2u);
    EXPECT_EQ(EditCatalogue().autoTagRules[0].pattern, L"z");
    EXPECT_EQ(EditCatalogue().autoTagRules[1].target, L"alpha");
    ASSERT_EQ(EditCatalogue().autoGroupRules.size(), 2u);
    // G2 comes before G1 because rules keep their stored order and are not sorted.
    EXPECT_EQ(EditCatalogue().autoGroupRules[0].target, L"G2");
    EXPECT_EQ(EditCatalogue().autoGroupRules[1].target, L"G1");
}

TEST_F(CatalogueLoad, SecondLoadAddsNoUrlButRepeatsTagAttachments) {
    FillSampleCatalogue();
    SaveCatalogue();
    AppState first = LoadIntoFreshCatalogue();
    // Loads again without clearing the catalogue first: group members are not added twice, but the
    // next check expects each URL's tags twice.
    LoadCatalogue();
    EXPECT_EQ(EditCatalogue().allUrls, first.allUrls);
    ASSERT_EQ(EditCatalogue().groups.size(), first.groups.size());
    for (size_t i = 0; i < first.groups.size(); ++i) EXPECT_EQ(EditCatalogue().groups[i].urls, first.groups[i].urls);
    ASSERT_FALSE(first.urlTags.empty());
    for (const auto& [url, tags] : first.urlTags) {
        Names twice = tags;
        twice.insert(twice.end(), tags.begin(), tags.end());
        EXPECT_EQ(EditCatalogue().urlTags[url], twice);
    }
}

// Links stored in an order unlike both the URL rows and the URL texts: each
// URL keeps its tags in stored order, a URL row outside any group keeps its
// tags too, and links to no URL row, to an empty URL or with an empty tag
// name are left out.
TEST_F(CatalogueLoad, TagLinksKeepTheirStoredOrderPerUrlWhateverOrderTheRowsHave) {
    Store(
        "INSERT INTO groups (id, name) VALUES (1, 'G');"
        "INSERT INTO urls (id, group_id, url, sort_order) VALUES "
        "(5, 1, 'https://b/', 0), (3, 1, 'https://a/', 1), (7, 1, 'https://c/', 2),"
        "(9, 99, 'https://orphan/', 0), (11, 1, '', 3);"
        "INSERT INTO tags (id, name) VALUES (1, 'x'), (2, 'y'), (3, 'z'), (4, '');"
        "INSERT INTO url_tags (url_id, tag_id) VALUES (7, 2), (5, 3), (7, 1), (3, 1), (9, 2), (5, 1), (3, 4),"
        "(42, 1), (11, 1);");
    // b gets z then x, following the link rows (5,3) and (5,1). a keeps only x because its link to
    // the tag with the empty name is dropped. The links to URL id 42, which has no row, and to the
    // row with an empty URL are left out.
    LoadCatalogue();
    EXPECT_EQ(EditCatalogue().urlTags, (std::map<std::wstring, Names>{{L"https://a/", {L"x"}},
                                                                      {L"https://b/", {L"z", L"x"}},
                                                                      {L"https://c/", {L"y", L"x"}},
                                                                      {L"https://orphan/", {L"y"}}}));
    // The orphan URL keeps its tags but is not filed.
    EXPECT_EQ(EditCatalogue().allUrls.count(L"https://orphan/"), 0u);
}

// Stamps are kept compact in memory, plain ASCII one way and anything else
// another: whatever a stamp column holds, it loads as its text, and a save
// after an edit elsewhere leaves every stamp in the file as it was stored.
TEST_F(CatalogueLoad, StampsOfAnyTextLoadExactlyAndASaveLeavesThemAsStored) {
    const std::string accented = "2020-01-01 00:00:00 \xc3\xa9t\xc3\xa9",
                      longer = "a stamp longer than twenty-three characters";
    // The integer 20200101 stored in the created column is expected to load as the text 20200101.
    Store(
        "INSERT INTO groups (id, name) VALUES (1, 'G');"
        "INSERT INTO urls (group_id, url, sort_order, created, updated, last_opened) VALUES "
        "(1, 'https://plain/', 0, '2020-01-01 00:00:00', '2020-01-02 00:00:00', '2020-01-03 00:00:00'),"
        "(1, 'https://other/', 1, '" + accented + "', '" + longer + "', 'x'),"
        "(1, 'https://number/', 2, 20200101, NULL, NULL);");
    LoadCatalogue();
    const struct {
        std::wstring url, created, updated, lastOpened;
    } expected[] = {
        {L"https://plain/", L"2020-01-01 00:00:00", L"2020-01-02 00:00:00", L"2020-01-03 00:00:00"},
        {L"https://other/", L"2020-01-01 00:00:00 \u00e9t\u00e9",
         L"a stamp longer than twenty-three characters", L"x"},
        {L"https://number/", L"20200101", L"", L""},
    };
    // A missing entry reads as an empty string, so "" in the table below means no entry was made.
    auto valueOf = [](const UrlMap<CompactText>& map, const std::wstring& url) {
        auto it = map.find(url);
        return it == map.end() ? std::wstring() : it->second.str();
    };
    for (const auto& e : expected) {
        // The URLs are plain ASCII, so copying the wide characters one by one into a narrow string
        // keeps them readable in the trace.
        SCOPED_TRACE(std::string(e.url.begin(), e.url.end()));
        EXPECT_EQ(valueOf(EditCatalogue().createdAt, e.url), e.created);
        EXPECT_EQ(valueOf(EditCatalogue().updatedAt, e.url), e.updated);
        EXPECT_EQ(valueOf(EditCatalogue().lastOpenedAt, e.url), e.lastOpened);
    }

    // Only the row with the numeric stamp is edited, so any change to the other rows' stamps would
    // come from the save itself.
    EditCatalogue().titles[L"https://number/"] = L"edited";
    SaveCatalogue();
    RawDb raw(dbPath_);
    // Only the two rows that were not edited are compared, byte for byte against what was stored.
    EXPECT_EQ(
        raw.Rows("SELECT created, updated, last_opened FROM urls WHERE url != 'https://number/' "
                 "ORDER BY sort_order;"),
        (std::vector<std::vector<std::string>>{
            {"2020-01-01 00:00:00", "2020-01-02 00:00:00", "2020-01-03 00:00:00"}, {accented, longer, "x"}}));
    EXPECT_EQ(raw.Value("SELECT title FROM urls WHERE url = 'https://number/';"), "edited");
}
