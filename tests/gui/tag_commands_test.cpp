// The tag commands of the main window, answered through their real dialogs:
// Add Tag, Rename Tag, Delete Tag, Edit Tags of a selection (the tag chooser)
// and Filter by Tags, also for every item of the tag submenus of a thousand
// tags. Each checks the catalogue, the tag filter, the database file and the
// undo step.
#include <map>
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogTestSupport.h"
#include "app/Menus.h"
#include "grid/Columns.h"
#include "grid/FilterBar.h"
#include "grid/Selection.h"
#include "model/Undo.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "unit/storage_test_support.h"
#include "url_text_support.h"

namespace {

using TagList = std::vector<std::wstring>;
using Stored = std::vector<std::string>;

// The three URLs sort a, b, c, which fixes the order in which StoredLinks returns their "url tag"
// rows.
constexpr wchar_t kA[] = L"https://a.example/";
constexpr wchar_t kB[] = L"https://b.example/";
constexpr wchar_t kC[] = L"https://c.example/";
// Control ID of the checkable tag list in the Edit Tags dialog, looked up with GetDlgItem.
constexpr int kTagListId = 301;

// Reads every entry of a combo box in display order, asking for the count with CB_GETCOUNT and
// each entry's text by index.
std::vector<std::wstring> Entries(HWND combo) {
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) entries.push_back(ComboEntryText(combo, i));
    return entries;
}

std::wstring SelectedEntry(HWND combo) {
    return ComboEntryText(combo, static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
}

// What the combo box sends when the user picks an entry.
void Choose(HWND combo, const std::wstring& entry) {
    // FindComboEntry searches from index 0; the assertion stops the helper when the entry is
    // missing.
    const int index = FindComboEntry(combo, entry, 0);
    ASSERT_GE(index, 0);
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL alone does not notify the parent, so the CBN_SELCHANGE a real pick would
    // produce is sent to the dialog or window by hand.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}


class TagCommands : public CatalogueCommandTest {
   protected:
    // No tag command changes a preference but the tag filter, which the
    // tests that change it look at themselves.
    TagCommands() { commandsLeavePreferences_ = true; }
    // Three URLs: a tagged Work and News, b News, c untagged.
    void FillTags() {
        // Files all three URLs; a carries Work and News, b only News, c no tag, and the tag list
        // keeps Work before News.
        File(L"Uncategorized", {kA, kB, kC});
        EditCatalogue().tagNames = {L"Work", L"News"};
        EditCatalogue().urlTags = {{kA, {L"Work", L"News"}}, {kB, {L"News"}}};
        Refill();
    }
    // The views and the file as a start-up shows them.
    void Refill() {
        // Refill order: the filter combo and the grid are rebuilt from the edited catalogue, then
        // it is saved, so the database matches memory before any command runs and dumps taken
        // afterwards are a fair baseline.
        FillTagFilterCombo();
        RefreshGridWithColumns();
        SaveCatalogue();
    }
    void OpenTagsMenu() {
        // Sends what Windows sends before the Tags menu opens; tests call it before reading
        // submenu items so the rename and delete submenus reflect the current tag list.
        SendMessageW(g_mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(g_mainMenu.tags), 0);
    }
    // Item IDs are read by position; position p stands for tagNames[p], e.g. 0 Work and 1 News
    // after FillTags.
    UINT RenameItem(int position) { return GetMenuItemID(g_mainMenu.renameTag, position); }
    UINT DeleteItem(int position) { return GetMenuItemID(g_mainMenu.deleteTag, position); }
    std::wstring TagsCell(const std::wstring& url) { return GetRowCellText(RowOf(url), ColumnId::Tags); }
    // URLs of the rows the grid shows, in grid order, after the tag filter is applied.
    std::vector<std::wstring> VisibleUrls() {
        std::vector<std::wstring> urls;
        for (const VisibleRow& row : g_grid.visibleRows) urls.push_back(row.url);
        return urls;
    }
};

}  // namespace

TEST_F(TagCommands, AddTagPutsTheTrimmedNameInTheListTheFilterAndTheFileAndUndoTakesItBack) {
    FillTags();
    // Starts non-empty so that an empty string afterwards proves the prompt opened blank rather
    // than that nothing was recorded.
    std::wstring shown = L"unset";
    DialogSequence dialogs({{L"Vantrelix Add Tag", Type(L" Read later ", &shown)}});
    Command(IDM_ADD_TAG);
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(shown, L"");
    // The trimmed name is appended after the existing tags, while the file returns tag names
    // sorted.
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News", L"Read later"}));
    // The new tag gets a 19-character timestamp in memory, and the same length is checked in the
    // file's updated column below.
    EXPECT_EQ(EditCatalogue().tagUpdatedAt[L"Read later"].size(), 19u);
    EXPECT_EQ(Entries(g_tagFilterCombo), (TagList{L"All Tags", L"Work", L"News", L"Read later"}));
    EXPECT_EQ(StoredTags(), (Stored{"News", "Read later", "Work"}));
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT length(updated) FROM tags WHERE name = 'Read later';"), "19");
    EXPECT_EQ(UndoMenuText(), L"&Undo Add Tag\tCtrl+Z");

    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News"}));
    EXPECT_EQ(Entries(g_tagFilterCombo), (TagList{L"All Tags", L"Work", L"News"}));
    EXPECT_EQ(StoredTags(), (Stored{"News", "Work"}));
}

TEST_F(TagCommands, AddTagRefusesATakenOrBlankNameWithAMessageAndNoStep) {
    FillTags();
    struct Case {
        std::wstring typed;
        const wchar_t* caption;
        const wchar_t* message;
    };
    // "news" and " WORK " match existing tags only when compared without case after trimming; the
    // blank name is refused by the prompt itself, whose caption it carries.
    const Case cases[] = {
        {L"news", L"Vantrelix", L"A tag with that name already exists."},
        {L" WORK ", L"Vantrelix", L"A tag with that name already exists."},
        {L" \t ", L"Vantrelix Add Tag", L"Tag name cannot be empty."},
    };
    // One dump is taken before all cases and compared at the end, so no refusal and no cancel may
    // touch the file.
    const std::string before = RawDb(dbPath_).Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        std::wstring told;
        // Two dialogs are expected: the prompt, then the message box, answered with OK while its
        // text is kept in told.
        DialogSequence dialogs({{L"Vantrelix Add Tag", Type(c.typed)}, {c.caption, Press(IDOK, &told)}});
        Command(IDM_ADD_TAG);
        EXPECT_EQ(dialogs.answered(), 2u);
        EXPECT_EQ(told, c.message);
        EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News"}));
        EXPECT_FALSE(CanUndo());
    }
    DialogSequence cancelled({{L"Vantrelix Add Tag", CancelPrompt()}});
    Command(IDM_ADD_TAG);
    EXPECT_EQ(cancelled.answered(), 1u);
    EXPECT_FALSE(CanUndo());
    // A cancelled prompt likewise leaves no undo step and no change in the file.
    EXPECT_EQ(RawDb(dbPath_).Dump(), before);
}

// The tag filter on the old name has nothing to match any more: it falls
// back to all tags and the rows it hid come back.
TEST_F(TagCommands, RenameTagRenamesItOnEveryUrlAndTheFilterOnItFallsBackToAll) {
    FillTags();
    Choose(g_tagFilterCombo, L"Work");
    ASSERT_EQ(VisibleUrls(), TagList{kA});
    // Picking a filter entry writes it to the settings file at once.
    ASSERT_EQ(SavedIniValue(L"Filter", L"Tag"), L"Work");
    OpenTagsMenu();
    std::wstring shown;
    // The prompt offers the current name, and the trailing space typed after Jobs is trimmed
    // before renaming.
    DialogSequence dialogs({{L"Vantrelix Rename Tag", Type(L"Jobs ", &shown)}});
    Command(RenameItem(0));
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(shown, L"Work");
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Jobs", L"News"}));
    EXPECT_EQ(EditCatalogue().urlTags[kA], (TagList{L"Jobs", L"News"}));
    // The update time moves with the name: the old key is removed, the new one gets a fresh
    // 19-character timestamp.
    EXPECT_FALSE(EditCatalogue().tagUpdatedAt.count(L"Work"));
    EXPECT_EQ(EditCatalogue().tagUpdatedAt[L"Jobs"].size(), 19u);
    EXPECT_EQ(Entries(g_tagFilterCombo), (TagList{L"All Tags", L"Jobs", L"News"}));
    EXPECT_EQ(SelectedEntry(g_tagFilterCombo), L"All Tags");
    EXPECT_EQ(g_settings.tagFilter, L"");
    EXPECT_EQ(SavedIniValue(L"Filter", L"Tag"), L"");
    EXPECT_EQ(VisibleUrls().size(), 3u);
    EXPECT_NE(TagsCell(kA).find(L"Jobs"), std::wstring::npos) << testing::PrintToString(TagsCell(kA));
    EXPECT_EQ(StoredTags(), (Stored{"Jobs", "News"}));
    // Stored links are sorted "url tag" strings, so after undo News comes before Work again for a.
    EXPECT_EQ(StoredLinks(),
              (Stored{"https://a.example/ Jobs", "https://a.example/ News", "https://b.example/ News"}));
    EXPECT_EQ(UndoMenuText(), L"&Undo Rename Tag\tCtrl+Z");

    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News"}));
    EXPECT_EQ(EditCatalogue().urlTags[kA], (TagList{L"Work", L"News"}));
    EXPECT_EQ(StoredLinks(),
              (Stored{"https://a.example/ News", "https://a.example/ Work", "https://b.example/ News"}));
}

TEST_F(TagCommands, RenameTagIgnoresACaseChangeAndRefusesAnotherTagsName) {
    FillTags();
    // A lowercase "home" is added and saved, so the refusals below are tested against a name that
    // differs only in case.
    EditCatalogue().tagNames.push_back(L"home");
    Refill();
    const std::string before = RawDb(dbPath_).Dump();
    struct Case {
        std::wstring typed;
        const wchar_t* message;  // null: the command ends without one
    };
    // Retyping the same tag in another case or with spaces ends the command silently with no
    // rename and no undo step; another tag's name in any case is refused.
    const Case cases[] = {
        {L"WORK", nullptr},
        {L" Work ", nullptr},
        {L"Home", L"A tag with that name already exists."},
        {L"news", L"A tag with that name already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        OpenTagsMenu();
        std::wstring told;
        std::vector<DialogStep> steps{{L"Vantrelix Rename Tag", Type(c.typed)}};
        // The message box is expected only for the refused cases, so answered() must equal the
        // number of steps built.
        if (c.message) steps.push_back({L"Vantrelix", Press(IDOK, &told)});
        DialogSequence dialogs(steps);
        Command(RenameItem(0));
        EXPECT_EQ(dialogs.answered(), steps.size());
        if (c.message) {
            EXPECT_EQ(told, c.message);
        }
        EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News", L"home"}));
        EXPECT_FALSE(CanUndo());
    }
    std::wstring blank;
    DialogSequence empty(
        {{L"Vantrelix Rename Tag", Type(L"  ")}, {L"Vantrelix Rename Tag", Press(IDOK, &blank)}});
    OpenTagsMenu();
    Command(RenameItem(1));
    EXPECT_EQ(blank, L"Tag name cannot be empty.");
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News", L"home"}));
    // No case above may have written to the file.
    EXPECT_EQ(RawDb(dbPath_).Dump(), before);
}

TEST_F(TagCommands, DeleteTagAsksThenRemovesItFromEveryUrlAndTheFilterAndUndoBringsBothBack) {
    FillTags();
    Choose(g_tagFilterCombo, L"News");
    ASSERT_EQ(SavedIniValue(L"Filter", L"Tag"), L"News");
    OpenTagsMenu();
    // Answering No to the confirmation is a full stop: tags, undo and file stay as they were.
    DialogSequence no({{L"Vantrelix Confirm Delete Tag", Press(IDNO)}});
    Command(DeleteItem(1));
    EXPECT_EQ(no.answered(), 1u);
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News"}));
    EXPECT_FALSE(CanUndo());

    std::wstring asked;
    DialogSequence yes({{L"Vantrelix Confirm Delete Tag", Press(IDYES, &asked)}});
    Command(DeleteItem(1));
    EXPECT_EQ(asked, L"Delete tag \"News\"?\nIt will be removed from all URLs.");
    EXPECT_EQ(EditCatalogue().tagNames, TagList{L"Work"});
    EXPECT_EQ(EditCatalogue().urlTags[kA], TagList{L"Work"});
    // operator[] would insert an empty list for a missing key, so this passes whether b's entry is
    // removed or emptied.
    EXPECT_TRUE(EditCatalogue().urlTags[kB].empty());
    EXPECT_EQ(Entries(g_tagFilterCombo), (TagList{L"All Tags", L"Work"}));
    // Deleting the filtered tag clears the filter in settings and in the file, and all three rows
    // show again.
    EXPECT_EQ(g_settings.tagFilter, L"");
    EXPECT_EQ(SavedIniValue(L"Filter", L"Tag"), L"");
    EXPECT_EQ(VisibleUrls().size(), 3u);
    EXPECT_EQ(StoredTags(), Stored{"Work"});
    EXPECT_EQ(StoredLinks(), Stored{"https://a.example/ Work"});
    EXPECT_EQ(UndoMenuText(), L"&Undo Delete Tag\tCtrl+Z");

    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().tagNames, (TagList{L"Work", L"News"}));
    EXPECT_EQ(EditCatalogue().urlTags[kB], TagList{L"News"});
    EXPECT_EQ(Entries(g_tagFilterCombo), (TagList{L"All Tags", L"Work", L"News"}));
    EXPECT_EQ(StoredLinks(),
              (Stored{"https://a.example/ News", "https://a.example/ Work", "https://b.example/ News"}));
}

// Three URLs selected, of which only the first has tags: all three get the
// list edited from the first's.
TEST_F(TagCommands, EditTagsGivesEverySelectedUrlTheListChosenForTheFirst) {
    File(L"Uncategorized", {kA, kB, kC});
    EditCatalogue().tagNames = {L"Work", L"News", L"Later"};
    EditCatalogue().urlTags = {{kA, {L"Later"}}};
    Refill();
    // a is the first selected row and the only one with tags, so the chooser starts from a's list.
    SelectOnlyRow(RowOf(kA));
    ToggleRowSelection(RowOf(kB));
    ToggleRowSelection(RowOf(kC));
    TagListState before, after;
    // The handler reads the list, toggles Work and reads it again before pressing OK, so both
    // states are recorded while the dialog is still open.
    DialogSequence dialogs({{L"Vantrelix Edit Tags", [&](HWND dialog) {
                                 HWND list = GetDlgItem(dialog, kTagListId);
                                 before = ReadTagList(list);
                                 ClickTag(list, L"Work");
                                 after = ReadTagList(list);
                                 ClickButton(dialog, IDOK);
                             }}});
    Command(IDM_EDIT_TAGS);
    EXPECT_EQ(dialogs.answered(), 1u);
    EXPECT_EQ(before.items, (TagList{L"Work", L"News", L"Later"}));
    EXPECT_EQ(before.checked, TagList{L"Later"});
    // The checked tags follow tag-list order, so Work comes before Later although Later was
    // checked first.
    EXPECT_EQ(after.checked, (TagList{L"Work", L"Later"}));
    for (const wchar_t* url : {kA, kB, kC})
        EXPECT_EQ(EditCatalogue().urlTags[url], (TagList{L"Work", L"Later"})) << url;
    EXPECT_NE(TagsCell(kC).find(L"Work"), std::wstring::npos);
    EXPECT_EQ(StoredLinks(),
              (Stored{"https://a.example/ Later", "https://a.example/ Work", "https://b.example/ Later",
                      "https://b.example/ Work", "https://c.example/ Later", "https://c.example/ Work"}));
    EXPECT_EQ(UndoMenuText(), L"&Undo Edit Tags\tCtrl+Z");

    Command(IDM_UNDO);
    EXPECT_EQ(EditCatalogue().urlTags[kA], TagList{L"Later"});
    // Undo removes b's entry entirely, since b had no tags before the command.
    EXPECT_FALSE(EditCatalogue().urlTags.count(kB));
    EXPECT_EQ(StoredLinks(), Stored{"https://a.example/ Later"});

    // Clearing the undo slot makes CanUndo below report only what the cancelled command did.
    undoSlot = UndoSnapshot{};
    DialogSequence cancelled({{L"Vantrelix Edit Tags", [](HWND dialog) {
                                   ClickTag(GetDlgItem(dialog, kTagListId), L"News");
                                   ClickButton(dialog, IDCANCEL);
                               }}});
    Command(IDM_EDIT_TAGS);
    EXPECT_EQ(cancelled.answered(), 1u);
    EXPECT_EQ(EditCatalogue().urlTags[kA], TagList{L"Later"});
    EXPECT_FALSE(CanUndo());

    // With no row selected the command must open no dialog within 100 ms of pumping.
    SelectOnlyRow(-1);
    UnexpectedDialogs nothing;
    Command(IDM_EDIT_TAGS);
    PumpFor(100);
    EXPECT_TRUE(nothing.captions().empty());
}

// A URL whose list spells a tag in another letter case than the tag list (an
// older catalogue may) sees that tag checked, and keeps it.
TEST_F(TagCommands, EditTagsOffersATagSpelledInAnotherCaseCheckedAndKeepsIt) {
    File(L"Uncategorized", {kA});
    EditCatalogue().tagNames = {L"Work", L"News"};
    EditCatalogue().urlTags = {{kA, {L"WORK"}}};
    Refill();
    // The save matches tag names exactly, so the WORK spelling has no stored link yet.
    ASSERT_TRUE(StoredLinks().empty()) << "the save finds no tag spelled WORK";
    SelectOnlyRow(0);
    TagListState shown;
    DialogSequence dialogs({{L"Vantrelix Edit Tags", [&](HWND dialog) {
                                 shown = ReadTagList(GetDlgItem(dialog, kTagListId));
                                 ClickButton(dialog, IDOK);
                             }}});
    Command(IDM_EDIT_TAGS);
    // WORK is shown checked as Work; pressing OK stores the tag-list spelling in memory and in the
    // file.
    EXPECT_EQ(shown.checked, TagList{L"Work"});
    EXPECT_EQ(EditCatalogue().urlTags[kA], TagList{L"Work"});
    EXPECT_EQ(StoredLinks(), Stored{"https://a.example/ Work"});
}

TEST_F(TagCommands, FilterByTagsOpensTheTagFilterWithTheFocusInIt) {
    FillTags();
    Command(IDM_FILTER_BY_TAGS);
    EXPECT_EQ(GetFocus(), g_tagFilterCombo);
    // The command moves the focus to the tag filter and opens its list.
    EXPECT_TRUE(SendMessageW(g_tagFilterCombo, CB_GETDROPPEDSTATE, 0, 0));
    // The keys then pick a tag from the open list: the second entry, Work.
    SendMessageW(g_tagFilterCombo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(g_tagFilterCombo, WM_KEYDOWN, VK_RETURN, 0);
    PumpFor(50);
    // Return closes the list and applies Work as the filter, saving it and leaving only a visible.
    EXPECT_FALSE(SendMessageW(g_tagFilterCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(g_settings.tagFilter, L"Work");
    EXPECT_EQ(VisibleUrls(), TagList{kA});
    EXPECT_EQ(SavedIniValue(L"Filter", L"Tag"), L"Work");
}

// The saved tag filter follows a rename or a deletion of the filtered tag
// (back to all tags) and stays when another tag is renamed or deleted.
TEST_F(TagCommands, TheSavedTagFilterFollowsARenameOrDeletionOfTheFilteredTagOnly) {
    struct Case {
        const char* name;
        int position;            // of the tag in the submenus: 0 Work, 1 News
        const wchar_t* renameTo;  // null: deleted
        const wchar_t* saved;    // the filter the settings file holds afterwards
    };
    const Case cases[] = {
        {"filtered tag renamed", 0, L"Jobs", L""},
        {"filtered tag deleted", 0, nullptr, L""},
        {"other tag renamed", 1, L"Press", L"Work"},
        {"other tag deleted", 1, nullptr, L"Work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FillTags and Choose run per case, so each case starts from the same tags and the same
        // saved filter Work.
        FillTags();
        Choose(g_tagFilterCombo, L"Work");
        ASSERT_EQ(SavedIniValue(L"Filter", L"Tag"), L"Work");
        OpenTagsMenu();
        // A rename case answers the rename prompt with the new name; a delete case answers the
        // confirmation with Yes.
        DialogSequence dialogs({c.renameTo ? DialogStep{L"Vantrelix Rename Tag", Type(c.renameTo)}
                                           : DialogStep{L"Vantrelix Confirm Delete Tag", Press(IDYES)}});
        Command(c.renameTo ? RenameItem(c.position) : DeleteItem(c.position));
        EXPECT_EQ(dialogs.answered(), 1u);
        // Only a change to Work itself resets the filter to all tags; a change to News leaves Work
        // saved.
        EXPECT_EQ(g_settings.tagFilter, c.saved);
        EXPECT_EQ(SavedIniValue(L"Filter", L"Tag"), c.saved);
    }
}

// A thousand tags reach past the classic ranges: every item still renames or
// deletes its own tag, the one whose name it shows, on every URL carrying it.
TEST_F(TagCommands, EachItemOfTheTagSubmenusOfAThousandTagsReachesItsOwnTag) {
    File(L"Uncategorized", {kA});
    for (int t = 0; t < 1000; ++t) EditCatalogue().tagNames.push_back(L"tag " + std::to_wstring(t));
    // Positions around 100 and the last of the thousand are tried, each also put on a so the
    // rename and delete reach a URL.
    const int positions[] = {0, 99, 100, 101, 555, 999};
    for (int p : positions) EditCatalogue().urlTags[kA].push_back(EditCatalogue().tagNames[p]);
    Refill();
    for (int p : positions) {
        SCOPED_TRACE(p);
        OpenTagsMenu();
        std::wstring shown;
        const std::wstring renamed = L"renamed " + std::to_wstring(p);
        DialogSequence dialogs({{L"Vantrelix Rename Tag", Type(renamed, &shown)}});
        Command(RenameItem(p));
        EXPECT_EQ(shown, L"tag " + std::to_wstring(p));
        // The renamed tag keeps its place in the tag list, so later positions still reach their
        // own tags.
        EXPECT_EQ(EditCatalogue().tagNames[p], renamed);
    }
    TagList renamed;
    for (int p : positions) renamed.push_back(L"renamed " + std::to_wstring(p));
    EXPECT_EQ(EditCatalogue().urlTags[kA], renamed);
    // All six links of a now point to renamed tags in the file.
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM url_tags l JOIN tags t ON t.id = l.tag_id "
                                   "WHERE t.name LIKE 'renamed %';"),
              "6");
    // From the end, so that the positions still to come stay where they were.
    for (auto p = std::rbegin(positions); p != std::rend(positions); ++p) {
        SCOPED_TRACE(*p);
        OpenTagsMenu();
        std::wstring asked;
        DialogSequence yes({{L"Vantrelix Confirm Delete Tag", Press(IDYES, &asked)}});
        Command(DeleteItem(*p));
        EXPECT_EQ(asked,
                  L"Delete tag \"renamed " + std::to_wstring(*p) + L"\"?\nIt will be removed from all URLs.");
        // Positions run in ascending order, so the one deleted from the end is always the last of
        // a's remaining tags.
        renamed.pop_back();
        EXPECT_EQ(EditCatalogue().urlTags[kA], renamed);
    }
    // 1000 tags minus the six deleted leaves 994, in memory and in the file, and no link remains.
    EXPECT_EQ(EditCatalogue().tagNames.size(), 994u);
    EXPECT_EQ(RawDb(dbPath_).Value("SELECT count(*) FROM tags;"), "994");
    EXPECT_TRUE(StoredLinks().empty());
}

// A name longer than the prompt (an import can make one) is shown cut in the
// prompt; confirming it as shown keeps the whole name. The question names
// it shortened and still ends as the question does.
TEST_F(TagCommands, ALongTagNameIsNeverCutByARenameAndIsShortenedInTheQuestion) {
    File(L"Uncategorized", {kA});
    // The name is 409 characters: "Long " plus 400 t's plus " end".
    const std::wstring longName = L"Long " + std::wstring(400, L't') + L" end";
    EditCatalogue().tagNames = {longName};
    EditCatalogue().urlTags = {{kA, {longName}}};
    Refill();
    OpenTagsMenu();
    std::wstring shown;
    DialogSequence asIs({{L"Vantrelix Rename Tag", [&](HWND d) {
                              // Control 102 is the prompt's text field; it shows only the first
                              // 255 characters.
                              shown = ItemText(d, 102);
                              ClickButton(d, IDOK);
                          }}});
    Command(RenameItem(0));
    EXPECT_EQ(asIs.answered(), 1u);
    EXPECT_EQ(shown.size(), 255u);
    // Confirming the cut text unchanged counts as no rename: the full name stays on the tag and
    // the URL, and no undo step is recorded.
    EXPECT_EQ(EditCatalogue().tagNames, TagList{longName});
    EXPECT_EQ(EditCatalogue().urlTags[kA], TagList{longName});
    EXPECT_FALSE(CanUndo());

    std::wstring asked;
    DialogSequence no({{L"Vantrelix Confirm Delete Tag", Press(IDNO, &asked)}});
    Command(DeleteItem(0));
    EXPECT_LE(asked.size(), 255u);
    // The first 16 characters are "Delete tag \"Long", so the question begins with the start of
    // the name and ends with an ellipsis before its usual closing text.
    EXPECT_EQ(asked.substr(0, 16), L"Delete tag \"Long");
    EXPECT_NE(asked.find(L"\u2026\"?\nIt will be removed from all URLs."), std::wstring::npos)
        << testing::PrintToString(asked);
}
