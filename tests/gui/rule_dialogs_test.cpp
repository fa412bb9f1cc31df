// The auto-tag and auto-group rule dialogs, opened by their menu commands
// and answered as a user would: rules added and removed are in AppState and
// in the database file while the dialog is still open, no undo step is
// recorded, bad input is refused with a message, and the rules act on the
// next capture.
#include <memory>
#include <string>
#include <vector>

#include "CatalogueCommandTest.h"
#include "DialogTestSupport.h"
#include "capture/ClipboardCapture.h"
#include "model/Undo.h"
#include "storage/Database.h"
#include "ui/CommandIds.h"
#include "unit/storage_test_support.h"
#include "url_text_support.h"

namespace {

using Lines = std::vector<std::wstring>;
using Stored = std::vector<std::string>;

// What tells the two dialogs apart.
struct RuleKind {
    // Used in SCOPED_TRACE, so a failure says which of the two dialogs it came from.
    const char* name;
    UINT command;
    std::wstring caption;
    // Control ids of the rule list and of the Add and Remove buttons in this kind's dialog.
    int listId, addId, removeId;
    // The pattern box, the target box and the warning all share this caption, so DialogSequence
    // steps are matched to them by order alone.
    std::wstring promptCaption;
    // Expected prompt of the second box; the first box's prompt is the same for both kinds.
    std::wstring targetPrompt;
    // First word of the warning given for a blank target, e.g. "Tag name cannot be empty.".
    std::wstring targetWord;
    // Pointer to member, so one test body reaches either autoTagRules or autoGroupRules in the
    // live AppState.
    std::vector<AutoRule> AppState::*rules;
    // Joins each stored rule as "pattern -> target" in id order, the same shape RuleTexts gives,
    // so the file and memory compare directly.
    const char* storedSql;
};

// Each test loops over both entries, so every check runs once per dialog.
const RuleKind kKinds[] = {
    {"tag rules", IDM_AUTO_TAG_RULES, L"Vantrelix Auto-Tag Rules", 401, 402, 403, L"Vantrelix Auto-Tag Rule",
     L"Tag to apply:", L"Tag", &AppState::autoTagRules,
     "SELECT pattern || ' -> ' || tag_name FROM auto_tag_rules ORDER BY id;"},
    {"group rules", IDM_AUTO_GROUP_RULES, L"Vantrelix Auto-Group Rules", 501, 502, 503,
     L"Vantrelix Auto-Group Rule", L"Group to use:", L"Group", &AppState::autoGroupRules,
     "SELECT pattern || ' -> ' || group_name FROM auto_group_rules ORDER BY id;"},
};

// Control id of the prompt text inside the input box.
constexpr int kPromptTextId = 101;
// The dialog's list shows the pattern, two spaces, an arrow, two spaces and the target, unlike the
// " -> " used in memory and file texts.
constexpr wchar_t kArrow[] = L"  \u2192  ";

// Reads every line of a list box; a negative length from LB_GETTEXTLEN is taken as 0, giving an
// empty line.
Lines ListLines(HWND list) {
    Lines lines;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
        // One extra character holds the terminator LB_GETTEXT writes; the resize below drops it.
        std::wstring line(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        line.resize(static_cast<size_t>(length > 0 ? length : 0));
        lines.push_back(line);
    }
    return lines;
}

std::wstring LineOf(const std::wstring& pattern, const std::wstring& target) { return pattern + kArrow + target; }

std::vector<std::wstring> RuleTexts(const std::vector<AutoRule>& rules) {
    std::vector<std::wstring> texts;
    for (const AutoRule& rule : rules) texts.push_back(rule.pattern + L" -> " + rule.target);
    return texts;
}

// An input box answer that also keeps the prompt it showed.
std::function<void(HWND)> TypeAfterPrompt(const std::wstring& text, std::wstring* prompt) {
    // The text is copied into the answer, while the prompt goes through the pointer, which must
    // stay valid until the box has been answered.
    return [text, prompt](HWND dialog) {
        *prompt = ItemText(dialog, kPromptTextId);
        Type(text)(dialog);
    };
}

class RuleDialogs : public CatalogueCommandTest {
   protected:
    // Rules are no preference: the dialogs leave the settings alone.
    RuleDialogs() { commandsLeavePreferences_ = true; }
    // Returns a reference into the live AppState, so changing it changes what the open dialog
    // works from.
    std::vector<AutoRule>& Rules(const RuleKind& kind) { return EditCatalogue().*kind.rules; }
    // Reads the database file itself by path, so the checks see what was written, not what
    // AppState holds.
    Stored StoredRules(const RuleKind& kind) { return RawDb(dbPath_).Column(kind.storedSql); }
    // "Add..." answered with the two prompts' steps; returns how many of them
    // found their dialog.
    size_t Add(HWND dialog, const RuleKind& kind, std::vector<DialogStep> steps) {
        // The sequence is set up before the click, so the input boxes opened during ClickButton
        // find their answers; the returned count shows whether a box never appeared.
        DialogSequence prompts(std::move(steps));
        ClickButton(dialog, kind.addId);
        return prompts.answered();
    }
    // Runs the dialog's command; `inside` works the open dialog, which is then
    // closed with its Close button.
    void WithDialog(const RuleKind& kind, const std::function<void(HWND dialog)>& inside) {
        bool shown = false;
        DialogAnswer answer(kind.caption, [&](HWND dialog) {
            shown = true;
            inside(dialog);
            // Close is clicked after `inside` returns, even when an ASSERT inside ended it early,
            // so the modal dialog never leaves the command waiting.
            ClickButton(dialog, IDCANCEL);
        });
        Command(kind.command);
        EXPECT_TRUE(shown);
        // No window with this caption may be left on the thread once the command has returned.
        EXPECT_EQ(FindThreadDialog(kind.caption), nullptr);
    }
};

}  // namespace

TEST_F(RuleDialogs, RulesAddedAndRemovedAreSavedAtOnceAndRecordNoUndoStep) {
    for (const RuleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Rules(kind) = {{L"old.example", L"Old"}};
        SaveCatalogue();
        // With the undo slot emptied, CanUndo is false before the dialog, so a step recorded by it
        // would show below.
        undoSlot = UndoSnapshot{};
        const std::wstring undoText = UndoMenuText();
        WithDialog(kind, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, kind.listId);
            // The rule saved before opening is listed when the dialog starts.
            EXPECT_EQ(ListLines(list), (Lines{std::wstring(L"old.example") + kArrow + L"Old"}));

            std::wstring patternPrompt, targetPrompt;
            EXPECT_EQ(Add(dialog, kind,
                          {{kind.promptCaption, TypeAfterPrompt(L"GitHub.com", &patternPrompt)},
                           {kind.promptCaption, TypeAfterPrompt(L"Code", &targetPrompt)}}),
                      2u);
            EXPECT_EQ(patternPrompt, L"URL pattern (substring match):");
            EXPECT_EQ(targetPrompt, kind.targetPrompt);
            EXPECT_EQ(ListLines(list), (Lines{std::wstring(L"old.example") + kArrow + L"Old",
                                              std::wstring(L"GitHub.com") + kArrow + L"Code"}));
            EXPECT_EQ(RuleTexts(Rules(kind)), (Lines{L"old.example -> Old", L"GitHub.com -> Code"}));
            // The file holds both rules while the dialog is still open: each Add saves at once.
            EXPECT_EQ(StoredRules(kind), (Stored{"old.example -> Old", "GitHub.com -> Code"}));

            // The same rule again stands twice: duplicates are not refused.
            EXPECT_EQ(Add(dialog, kind, {{kind.promptCaption, Type(L"GitHub.com")}, {kind.promptCaption, Type(L"Code")}}),
                      2u);
            EXPECT_EQ(StoredRules(kind).size(), 3u);

            SendMessageW(list, LB_SETCURSEL, 0, 0);
            ClickButton(dialog, kind.removeId);
            EXPECT_EQ(ListLines(list), (Lines{std::wstring(L"GitHub.com") + kArrow + L"Code",
                                              std::wstring(L"GitHub.com") + kArrow + L"Code"}));
            EXPECT_EQ(RuleTexts(Rules(kind)), (Lines{L"GitHub.com -> Code", L"GitHub.com -> Code"}));
            EXPECT_EQ(StoredRules(kind), (Stored{"GitHub.com -> Code", "GitHub.com -> Code"}));
        });
        EXPECT_FALSE(CanUndo());
        EXPECT_EQ(UndoMenuText(), undoText);
        // Loaded again from the file, the rules are what the dialog left.
        const AppState live = EditCatalogue();
        EditCatalogue() = AppState{};
        DefaultGroupId();
        LoadCatalogue();
        EXPECT_EQ(RuleTexts(Rules(kind)), (Lines{L"GitHub.com -> Code", L"GitHub.com -> Code"}));
        EditCatalogue() = live;
    }
}

TEST_F(RuleDialogs, CancelledBlankOrUnselectedInputChangesAndSavesNothing) {
    struct Case {
        const char* name;
        std::wstring pattern;       // empty: the first prompt is cancelled
        std::wstring target;        // empty: the second prompt is cancelled
        std::wstring refusal;       // the warning expected, "" for none
        // When true, no target box is expected, because the warning comes straight after the
        // pattern.
        bool refusedAtPattern;
    };
    for (const RuleKind& kind : kKinds) {
        // Built per kind, since the blank-target warning begins with kind.targetWord.
        const Case cases[] = {
            {"first prompt cancelled", L"", L"", L"", false},
            {"second prompt cancelled", L"example", L"", L"", false},
            {"blank pattern", L"   \t ", L"", L"URL pattern cannot be empty.", true},
            {"blank target", L"example", L"    ", kind.targetWord + L" name cannot be empty.", false},
        };
        Rules(kind) = {{L"keep.example", L"Kept"}};
        SaveCatalogue();
        // The whole file is dumped once; every case, and the Remove below, must leave it equal to
        // this.
        const std::string before = RawDb(dbPath_).Dump();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            std::wstring told;
            WithDialog(kind, [&](HWND dialog) {
                std::vector<DialogStep> steps;
                steps.push_back({kind.promptCaption, c.pattern.empty() ? CancelPrompt() : Type(c.pattern)});
                // A target box is expected only when a pattern was given and accepted.
                if (!c.pattern.empty() && !c.refusedAtPattern)
                    steps.push_back({kind.promptCaption, c.target.empty() ? CancelPrompt() : Type(c.target)});
                // The warning appears under the same caption; pressing OK on it records its text
                // in told, compared with the expected refusal below.
                if (!c.refusal.empty()) steps.push_back({kind.promptCaption, Press(IDOK, &told)});
                // Every planned box must appear and no more, or the count falls short of
                // steps.size().
                EXPECT_EQ(Add(dialog, kind, steps), steps.size());
                EXPECT_EQ(ListLines(GetDlgItem(dialog, kind.listId)).size(), 1u);
            });
            EXPECT_EQ(told, c.refusal);
            EXPECT_EQ(RuleTexts(Rules(kind)), (Lines{L"keep.example -> Kept"}));
            EXPECT_EQ(RawDb(dbPath_).Dump(), before);
        }
        // "Remove" without a selected line removes nothing.
        WithDialog(kind, [&](HWND dialog) {
            // Index -1 clears the selection, so Remove has no chosen line.
            SendMessageW(GetDlgItem(dialog, kind.listId), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ClickButton(dialog, kind.removeId);
            EXPECT_EQ(ListLines(GetDlgItem(dialog, kind.listId)).size(), 1u);
        });
        EXPECT_EQ(Rules(kind).size(), 1u);
        EXPECT_EQ(RawDb(dbPath_).Dump(), before);
    }
}

TEST_F(RuleDialogs, APatternOfTheFullRoomIsKeptWholeAndBlanksAtItsEndsAreDropped) {
    // 255 characters fill the pattern box to its limit.
    const std::wstring longest(255, L'p');
    for (const RuleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Rules(kind).clear();
        SaveCatalogue();
        WithDialog(kind, [&](HWND dialog) {
            // Typing goes on past the room: the prompt takes 255 characters.
            EXPECT_EQ(Add(dialog, kind, {{kind.promptCaption, Type(longest + L"qqq")}, {kind.promptCaption, Type(L"Long")}}),
                      2u);
            // Spaces and tabs at the ends of both answers are dropped, giving "news.example" and
            // "News".
            EXPECT_EQ(Add(dialog, kind,
                          {{kind.promptCaption, Type(L"  news.example \t")}, {kind.promptCaption, Type(L" News ")}}),
                      2u);
            EXPECT_EQ(ListLines(GetDlgItem(dialog, kind.listId)),
                      (Lines{longest + kArrow + L"Long", std::wstring(L"news.example") + kArrow + L"News"}));
        });
        ASSERT_EQ(Rules(kind).size(), 2u);
        EXPECT_EQ(Rules(kind)[0].pattern, longest);
        EXPECT_EQ(RuleTexts(Rules(kind))[1], L"news.example -> News");
        // The file keeps the 255-character pattern whole, with none of the extra q's.
        EXPECT_EQ(StoredRules(kind), (Stored{std::string(255, 'p') + " -> Long", "news.example -> News"}));
    }
}

TEST_F(RuleDialogs, EscapeAndTheCloseBoxEndTheDialogAsCloseDoes) {
    for (const RuleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Runs once with Escape and once with the title-bar close box.
        for (bool escape : {true, false}) {
            bool shown = false;
            DialogAnswer answer(kind.caption, [&](HWND dialog) {
                shown = true;
                if (escape)
                    PressKey(dialog, VK_ESCAPE);
                else
                    ClickCloseButton(dialog);
            });
            Command(kind.command);
            EXPECT_TRUE(shown);
            EXPECT_EQ(FindThreadDialog(kind.caption), nullptr);
        }
    }
}

TEST_F(RuleDialogs, RulesAddedInTheDialogsFileAndTagTheNextCapture) {
    EditCatalogue().autoTagRules.clear();
    EditCatalogue().autoGroupRules.clear();
    const RuleKind& tags = kKinds[0];
    const RuleKind& groups = kKinds[1];
    WithDialog(groups, [&](HWND dialog) {
        // Both group rules match the URL, and "GITHUB.com/" matches "GitHub.com/", so matching
        // ignores case; only the first rule's group, Code, is used and Second is never created.
        Add(dialog, groups, {{groups.promptCaption, Type(L"GITHUB.com/")}, {groups.promptCaption, Type(L"Code")}});
        Add(dialog, groups, {{groups.promptCaption, Type(L"github")}, {groups.promptCaption, Type(L"Second")}});
    });
    WithDialog(tags, [&](HWND dialog) {
        Add(dialog, tags, {{tags.promptCaption, Type(L"github.com")}, {tags.promptCaption, Type(L"dev")}});
        // Both tag rules match, and the URL gets both tags in rule order.
        Add(dialog, tags, {{tags.promptCaption, Type(L"/vantrelix")}, {tags.promptCaption, Type(L"mine")}});
    });

    const std::wstring url = L"https://GitHub.com/me/vantrelix";
    // Capture runs from the clipboard, so the test pumps messages until the URL has been filed.
    ASSERT_TRUE(SetClipboardText(nullptr, url));
    ASSERT_TRUE(PumpUntil([&] { return EditCatalogue().allUrls.count(url) == 1; }));
    const UrlGroup* code = FindGroupByName(L"Code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->urls, (std::vector<std::wstring>{url}));
    EXPECT_EQ(FindGroupByName(L"Second"), nullptr);
    EXPECT_EQ(EditCatalogue().urlTags[url], (std::vector<std::wstring>{L"dev", L"mine"}));
    // The file places the captured URL in the Code group too.
    EXPECT_EQ(RawDb(dbPath_).Column("SELECT g.name FROM urls u JOIN groups g ON g.id = u.group_id;"),
              (Stored{"Code"}));
    EXPECT_EQ(StoredLinks(), (Stored{"https://GitHub.com/me/vantrelix dev", "https://GitHub.com/me/vantrelix mine"}));
}

// The rules can change under the open dialog (the stored catalogue read
// late): "Remove" takes the rule of the line the user chose, never the rule
// that has moved to that line's position, and a line whose rule is gone
// removes nothing.
TEST_F(RuleDialogs, RemoveTakesTheRuleOfTheChosenLineEvenWhenTheRulesChangedUnderTheList) {
    for (const RuleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Two rules saved before opening, so the list starts as a.example, b.example.
        Rules(kind) = {{L"a.example", L"A"}, {L"b.example", L"B"}};
        SaveCatalogue();
        WithDialog(kind, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, kind.listId);
            SendMessageW(list, LB_SETCURSEL, 1, 0);
            // A rule is inserted ahead in memory only, so rule index 1 is now a.example while the
            // chosen line still shows b.example.
            Rules(kind).insert(Rules(kind).begin(), AutoRule{L"new.example", L"New"});
            ClickButton(dialog, kind.removeId);
            // b.example went, not a.example at the chosen index, and the list was rebuilt from the
            // rules, now showing new.example.
            EXPECT_EQ(RuleTexts(Rules(kind)), (Lines{L"new.example -> New", L"a.example -> A"}));
            EXPECT_EQ(ListLines(list), (Lines{LineOf(L"new.example", L"New"), LineOf(L"a.example", L"A")}));
            EXPECT_EQ(StoredRules(kind), (Stored{"new.example -> New", "a.example -> A"}));

            SendMessageW(list, LB_SETCURSEL, 0, 0);
            Rules(kind).erase(Rules(kind).begin());
            const std::string before = RawDb(dbPath_).Dump();
            ClickButton(dialog, kind.removeId);
            EXPECT_EQ(RuleTexts(Rules(kind)), (Lines{L"a.example -> A"}));
            EXPECT_EQ(ListLines(list), (Lines{LineOf(L"a.example", L"A")}));
            EXPECT_EQ(RawDb(dbPath_).Dump(), before) << "nothing removed, nothing saved";
        });
    }
}

// Another program held the file at start, so the dialog shows only the rules
// added meanwhile. The retry timer reads the file while the dialog is open:
// the stored rules join the list, the chosen line stays chosen, and "Remove"
// takes that rule, in memory and in the file.
TEST_F(RuleDialogs, RulesReadLateShowInTheOpenDialogAndRemoveStillTakesTheChosenRule) {
    for (const RuleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // The window is closed so that the next start meets a locked file.
        CloseWindow();
        EditCatalogue() = AppState{};
        DefaultGroupId();
        Rules(kind) = {{L"stored.one", L"S1"}, {L"stored.two", L"S2"}};
        ASSERT_EQ(SaveCatalogue(), SaveResult::Saved);
        // Memory is emptied so the two rules exist only in the file.
        EditCatalogue() = AppState{};
        auto other = std::make_unique<RawDb>(dbPath_);
        // A second connection holds an exclusive lock, so the window started next cannot read the
        // catalogue.
        ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE;"), SQLITE_OK);
        StartWindow();
        KeepIni();  // the closing wrote the window's settings
        ASSERT_TRUE(CatalogueFileUnread());
        bool merged = false;
        WithDialog(kind, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, kind.listId);
            // Rules added while the file is unread; the list shows only these two.
            Add(dialog, kind, {{kind.promptCaption, Type(L"meanwhile.one")}, {kind.promptCaption, Type(L"M1")}});
            Add(dialog, kind, {{kind.promptCaption, Type(L"meanwhile.two")}, {kind.promptCaption, Type(L"M2")}});
            ASSERT_EQ(ListLines(list), (Lines{LineOf(L"meanwhile.one", L"M1"), LineOf(L"meanwhile.two", L"M2")}));
            // Chooses meanwhile.one, which must stay chosen through the merge.
            SendMessageW(list, LB_SETCURSEL, 0, 0);

            // Committing releases the lock so the retry can read the file.
            other->Exec("COMMIT;");
            SendMessageW(g_mainWindow, WM_TIMER, TIMER_CATALOGUE_RETRY, 0);
            // Kept outside the lambda, so the check after WithDialog still reports it if the
            // ASSERT here ends the lambda early.
            merged = !CatalogueFileUnread();
            ASSERT_TRUE(merged);
            // The stored rules come first and the ones added meanwhile follow them.
            EXPECT_EQ(ListLines(list), (Lines{LineOf(L"stored.one", L"S1"), LineOf(L"stored.two", L"S2"),
                                              LineOf(L"meanwhile.one", L"M1"), LineOf(L"meanwhile.two", L"M2")}));
            EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);

            ClickButton(dialog, kind.removeId);
            EXPECT_EQ(RuleTexts(Rules(kind)),
                      (Lines{L"stored.one -> S1", L"stored.two -> S2", L"meanwhile.two -> M2"}));
            EXPECT_EQ(ListLines(list), (Lines{LineOf(L"stored.one", L"S1"), LineOf(L"stored.two", L"S2"),
                                              LineOf(L"meanwhile.two", L"M2")}));
        });
        EXPECT_TRUE(merged);
        // The second connection is closed before the file is read once more.
        other.reset();
        // The file holds the merged rules minus the removed one, so saving after the late read
        // wrote the stored rules back as well.
        EXPECT_EQ(StoredRules(kind), (Stored{"stored.one -> S1", "stored.two -> S2", "meanwhile.two -> M2"}));
    }
}
