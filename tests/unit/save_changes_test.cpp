// A save writes only what changed since the stored rows were known. These
// tests hold it to the whole rewrite: after every step of a catalogue's life
// the file written change by change must equal, row for row and id for id,
// a second file rewritten whole from the same catalogue.
#include <gtest/gtest.h>

#include <functional>

#include "save_comparison_support.h"

namespace {

// The fixture gives the two file paths changed_ and whole_ and ExpectSameFiles, which compares
// them after each edit.
class SaveChanges : public SaveComparison {};

// The name is handed to ExpectSameFiles so that a failure tells which edit broke the match.
struct Step {
    const char* name;
    std::function<void()> change;
};

}  // namespace

// The steps run in order on one catalogue, each starting from the state the previous one left, so
// reordering them changes what is tested.
TEST_F(SaveChanges, EveryKindOfEditLeavesTheSameFileAsTheWholeRewrite) {
    // a holds a non-ASCII letter. odd ends in the lone high surrogate 0xD800, which has no UTF-8
    // form.
    const std::wstring a = L"https://a.example/caf\u00e9", b = L"https://b.example", c = L"https://c.example",
                       d = L"https://d.example/x?y=1", odd = std::wstring(L"https://odd.example/") + L'\xD800';
    // Set by the first step and read by later ones through their [&] captures.
    int work = 0, play = 0;
    const Step steps[] = {
        {"a first catalogue with every attribute",
         [&] {
             int def = DefaultGroupId();
             work = CreateGroup(L"Work");
             play = CreateGroup(L"Play");
             AddUrlToGroup(work, a);
             AddUrlToGroup(work, b);
             AddUrlToGroup(play, c);
             AddUrlToGroup(def, d);
             EditCatalogue().titles[a] = L"Caf\u00e9 \U0001F600";
             EditCatalogue().titles[b] = b;  // a title equal to its URL is stored as NULL
             EditCatalogue().updatedAt[a] = L"2026-01-02 03:04:05";
             EditCatalogue().openCounts[c] = 7;
             EditCatalogue().lastOpenedAt[c] = L"2026-02-03 04:05:06";
             EditCatalogue().pinnedUrls.insert(b);
             EditCatalogue().reminderDates[d] = L"2026-12-24 18:00";
             EditCatalogue().reminderActions[d] = ReminderAction::Both;
             EditCatalogue().reminderRepeats[d] = ReminderRepeat::Weekly;
             EditCatalogue().tagNames = {L"News", L"\u00e9t\u00e9", L"read later"};
             EditCatalogue().tagUpdatedAt[L"News"] = L"2026-03-04 05:06:07";
             EditCatalogue().urlTags[a] = {L"News", L"\u00e9t\u00e9"};
             EditCatalogue().urlTags[d] = {L"read later"};
             EditCatalogue().groupUpdatedAt[L"Work"] = L"2026-04-05 06:07:08";
             EditCatalogue().autoTagRules = {{L"news", L"News"}};
             EditCatalogue().autoGroupRules = {{L"play", L"Play"}};
         }},
        {"nothing changed", [] {}},
        {"one captured URL", [&] { AddUrlToGroup(DefaultGroupId(), L"https://captured.example"); }},
        {"titles edited, cleared and set to the URL",
         [&] {
             EditCatalogue().titles[a] = L"New title";
             EditCatalogue().titles.erase(c);
             EditCatalogue().titles[d] = d;
             EditCatalogue().updatedAt[a] = L"2026-05-06 07:08:09";
         }},
        {"creation stamps emptied and a new URL without one",
         [&] {
             EditCatalogue().createdAt[a] = L"";  // the stored stamp stays
             AddUrlToGroup(play, L"https://nostamp.example");
             // The new URL starts with an empty creation stamp, which the next step fills in.
             EditCatalogue().createdAt[L"https://nostamp.example"] = L"";
         }},
        {"a missing creation stamp filled in",
         [&] { EditCatalogue().createdAt[L"https://nostamp.example"] = L"2020-01-01 00:00:00"; }},
        {"counts, pins and reminders",
         [&] {
             EditCatalogue().openCounts[a] = 1;
             EditCatalogue().pinnedUrls.erase(b);
             EditCatalogue().pinnedUrls.insert(c);
             EditCatalogue().reminderDates.erase(d);
             EditCatalogue().reminderActions[c] = ReminderAction::Open;  // no date: stored as the code anyway
         }},
        {"URLs deleted", [&] { Forget(b); }},
        {"a URL moved between groups and the order changed",
         [&] {
             // c is forgotten and then put back at the front of Work and into allUrls, which moves
             // it from Play. Reversing the first group changes every place in it.
             Forget(c);
             EditGroupById(work)->urls.insert(EditGroupById(work)->urls.begin(), c);
             EditCatalogue().allUrls.insert(c);
             std::reverse(EditCatalogue().groups[0].urls.begin(), EditCatalogue().groups[0].urls.end());
         }},
        {"a group renamed (its rows are deleted and written again)",
         [&] { ASSERT_TRUE(RenameGroup(work, L"Projects")); }},
        {"a group deleted after its URLs moved elsewhere",
         [&] {
             // Play's URLs are copied to the default group before Play is erased, so none is left
             // without a group.
             UrlGroup* p = EditGroupById(play);
             for (const auto& url : p->urls) EditGroupById(DefaultGroupId())->urls.push_back(url);
             std::erase_if(EditCatalogue().groups, [&](const UrlGroup& g) { return g.id == play; });
         }},
        {"groups reordered",
         [&] { std::rotate(EditCatalogue().groups.begin(), EditCatalogue().groups.begin() + 1, EditCatalogue().groups.end()); }},
        {"tags added, reordered, repeated and named in another case",
         [&] {
             // A repeated tag and a tag named in another letter case; both saves must treat them
             // alike.
             EditCatalogue().urlTags[a] = {L"\u00e9t\u00e9", L"News", L"news", L"News"};
             EditCatalogue().urlTags[c] = {L"read later"};
             // This URL is in no group, so the tag must not give it a link row.
             EditCatalogue().urlTags[L"https://gone.example"] = {L"News"};  // no row: no link
         }},
        {"a tag renamed and one deleted",
         [&] {
             // The rename is done by hand: the list is replaced and every use rewritten. "read
             // later" drops out of tagNames while c still names it.
             EditCatalogue().tagNames = {L"Headlines", L"\u00e9t\u00e9"};
             for (auto& [url, tags] : EditCatalogue().urlTags)
                 for (auto& tag : tags)
                     if (tag == L"News") tag = L"Headlines";
         }},
        {"a URL's tags removed", [&] { EditCatalogue().urlTags.erase(a); }},
        {"rules changed", [&] {
             EditCatalogue().autoTagRules.push_back({L"x", L"y"});
             EditCatalogue().autoGroupRules.clear();
         }},
        {"text with an unpaired surrogate",
         [&] {
             // odd's URL, title and tag all carry unpaired surrogates that the file cannot store
             // as they are.
             AddUrlToGroup(DefaultGroupId(), odd);
             EditCatalogue().titles[odd] = std::wstring(L"half ") + L'\xDC00';
             EditCatalogue().urlTags[odd] = {L"\u00e9t\u00e9"};
         }},
        {"the same again (stored text differs from memory text)", [] {}},
        {"two catalogue URLs that the file can only hold as one",
         [&] {
             std::wstring twin = L"https://odd.example/\uFFFD";  // what the surrogate becomes in UTF-8
             // twin differs from odd in memory but matches it once stored, so both saves must meet
             // the same single row.
             AddUrlToGroup(DefaultGroupId(), twin);
             EditCatalogue().urlTags[twin] = {L"Headlines", L"\u00e9t\u00e9"};
         }},
        {"many URLs captured at once",
         [&] {
             // 200 new URLs reach one save together.
             for (int i = 0; i < 200; ++i) AddUrlToGroup(DefaultGroupId(), L"https://bulk.example/" + std::to_wstring(i));
         }},
        {"everything emptied",
         [&] {
             // The tag list and the tag rules are also emptied here, so the step leaves nothing
             // behind.
             ClearCatalogue();
             EditCatalogue().tagNames.clear();
             EditCatalogue().autoTagRules.clear();
         }},
        {"filled again", [&] {
             AddUrlToGroup(DefaultGroupId(), a);
             EditCatalogue().tagNames = {L"News"};
             EditCatalogue().urlTags[a] = {L"News"};
         }},
    };
    // The first failing step ends the run, since every later step builds on its state and would
    // repeat the mismatch.
    for (const Step& step : steps) {
        step.change();
        ExpectSameFiles(step.name);
        if (HasFailure()) break;
    }
}

// Both files get the same direct SQL edits. The save after that must match and must put back the
// catalogue's own content.
TEST_F(SaveChanges, AFileWrittenByAnotherProgramIsReadAgainBeforeTheNextSave) {
    AddUrlToGroup(DefaultGroupId(), L"https://a.example");
    AddUrlToGroup(DefaultGroupId(), L"https://b.example");
    EditCatalogue().tagNames = {L"t"};
    EditCatalogue().urlTags[L"https://a.example"] = {L"t"};
    ExpectSameFiles("first save");
    // The change counter known from the last save.
    uint32_t before = g_storedRows.changeCounter;

    // The same outside edits in both files: a title, a deleted link, a new row.
    for (const auto& path : {changed_, whole_}) {
        RawDb other(path);
        ASSERT_EQ(other.Exec("UPDATE urls SET title = 'edited elsewhere', open_count = 5 WHERE url = 'https://b.example';"
                             "DELETE FROM url_tags;"
                             "INSERT INTO urls (group_id, url) SELECT id, 'https://foreign.example' FROM groups;"),
                  SQLITE_OK);
    }
    // The file's counter has moved, which is how the outside writing shows. value_or(before) makes
    // an unreadable counter fail this check.
    EXPECT_NE(ReadFileChangeCounter(changed_.wstring()).value_or(before), before);
    ExpectSameFiles("save after outside edits");
    RawDb db(changed_);
    // The save undid all three outside edits: no title or count left, only a's link to "t", and no
    // foreign row.
    EXPECT_EQ(db.Value("SELECT count(*) FROM urls WHERE title IS NOT NULL OR open_count <> 0;"), "0");
    EXPECT_EQ(db.Value("SELECT count(*) FROM url_tags;"), "1");
    EXPECT_EQ(db.Value("SELECT count(*) FROM urls WHERE url = 'https://foreign.example';"), "0");
}

// A place in a group beyond what this program writes, or below it, is a
// place no URL of the catalogue has: the rows are written at their places.
TEST_F(SaveChanges, StoredPlacesOutsideTheRangeOfPlacesAreRewritten) {
    // The stored places are 2^32, -1 and 2^31, all outside 32-bit signed range or below zero. The
    // save must write them back as 0, 1 and 2.
    AddUrlToGroup(DefaultGroupId(), L"https://a.example");
    AddUrlToGroup(DefaultGroupId(), L"https://b.example");
    AddUrlToGroup(DefaultGroupId(), L"https://c.example");
    ExpectSameFiles("first save");
    for (const auto& path : {changed_, whole_}) {
        RawDb other(path);
        ASSERT_EQ(other.Exec("UPDATE urls SET sort_order = 4294967296 WHERE url = 'https://a.example';"
                             "UPDATE urls SET sort_order = -1 WHERE url = 'https://b.example';"
                             "UPDATE urls SET sort_order = 2147483648 WHERE url = 'https://c.example';"),
                  SQLITE_OK);
    }
    ExpectSameFiles("save after the places changed");
    RawDb db(changed_);
    EXPECT_EQ(db.Value("SELECT group_concat(sort_order) FROM (SELECT sort_order FROM urls ORDER BY url);"),
              "0,1,2");
}

// The SQL leaves the values alike but the types changed: open_count becomes the text '3' and
// created becomes an integer. typeof shows open_count stored as an integer again after the save.
TEST_F(SaveChanges, StoredValuesOfForeignTypesAreRewritten) {
    AddUrlToGroup(DefaultGroupId(), L"https://a.example");
    EditCatalogue().openCounts[L"https://a.example"] = 3;
    ExpectSameFiles("first save");
    for (const auto& path : {changed_, whole_}) {
        RawDb other(path);
        // Same value, other type: a number stored as text, a stamp as a number.
        ASSERT_EQ(other.Exec("UPDATE urls SET open_count = '3', created = 20260101;"), SQLITE_OK);
    }
    ExpectSameFiles("save after type changes");
    RawDb db(changed_);
    EXPECT_EQ(db.Value("SELECT typeof(open_count) FROM urls;"), "integer");
}
