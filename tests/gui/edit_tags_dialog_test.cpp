// The tag chooser, shown for real: the catalogue's tags listed in order with
// the current ones checked, clicks that check and uncheck, OK and Cancel.
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "model/AppState.h"
#include "ui/StandardDialogs.h"

namespace {

// List box holding the tags; ReadTagList and ClickTag act on it.
constexpr int kTagListId = 301;
// Caption by which DialogAnswer finds the shown dialog.
constexpr wchar_t kCaption[] = L"Vantrelix Edit Tags";

class EditTagsDialog : public DialogTest {
   protected:
    // Each test builds tags from an empty catalogue; the catalogue found here is put back in
    // TearDown so other tests see it unchanged.
    void SetUp() override {
        DialogTest::SetUp();
        savedApp_ = EditCatalogue();
        EditCatalogue() = AppState{};
    }
    void TearDown() override {
        EditCatalogue() = savedApp_;
        DialogTest::TearDown();
    }

   private:
    AppState savedApp_;
};


}  // namespace

TEST_F(EditTagsDialog, ClicksCheckAndUncheckTagsAndOkReturnsTheCheckedOnesInListOrder) {
    // The list keeps this catalogue order, neither sorted nor in the order of the current tags.
    EditCatalogue().tagNames = {L"work", L"Home", L"urgent", L"later", L"read"};
    // "HOME" is not "Home": names match exactly; "gone" is no longer a tag.
    const std::vector<std::wstring> current{L"urgent", L"gone", L"HOME", L"work"};
    TagListState before, after;
    DialogAnswer answer(kCaption, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kTagListId);
        before = ReadTagList(list);
        // Each click toggles a check: urgent starts checked, read and later start unchecked, and
        // two clicks leave later as it began.
        ClickTag(list, L"urgent");  // uncheck
        ClickTag(list, L"read");    // check
        ClickTag(list, L"later");   // check
        ClickTag(list, L"later");   // and uncheck again
        after = ReadTagList(list);
        ClickButton(dialog, IDOK);
    });
    // Starts non-empty to show the result is replaced, not appended to.
    std::vector<std::wstring> result{L"stale"};
    EXPECT_TRUE(ShowEditTagsDialog(nullptr, current, result));
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(before.items, EditCatalogue().tagNames);
    // Only current names matching a catalogue tag exactly are checked, in list order: work before
    // urgent, though current lists urgent first.
    EXPECT_EQ(before.checked, (std::vector<std::wstring>{L"work", L"urgent"}));
    EXPECT_EQ(after.checked, (std::vector<std::wstring>{L"work", L"read"}));
    EXPECT_EQ(result, (std::vector<std::wstring>{L"work", L"read"}));
}

TEST_F(EditTagsDialog, CancelEscapeAndTheCloseButtonReturnFalseWithAnEmptyList) {
    EditCatalogue().tagNames = {L"a", L"b"};
    enum class End { Cancel, Escape, CloseButton };
    // Before each way of closing, b is clicked, so the empty result shows the change is discarded
    // and the old result cleared, not kept.
    for (End end : {End::Cancel, End::Escape, End::CloseButton}) {
        SCOPED_TRACE(static_cast<int>(end));
        DialogAnswer answer(kCaption, [&](HWND dialog) {
            ClickTag(GetDlgItem(dialog, kTagListId), L"b");
            if (end == End::Cancel) ClickButton(dialog, IDCANCEL);
            if (end == End::Escape) PressKey(dialog, VK_ESCAPE);
            if (end == End::CloseButton) ClickCloseButton(dialog);
        });
        std::vector<std::wstring> result{L"a"};
        EXPECT_FALSE(ShowEditTagsDialog(nullptr, {L"a"}, result));
        EXPECT_TRUE(answer.answered());
        EXPECT_TRUE(result.empty());
    }
}

// No tags are set, so the catalogue stays empty from SetUp and the current tag x matches nothing.
TEST_F(EditTagsDialog, NoTagsInTheCatalogueShowsAnEmptyListAndOkReturnsNothingChecked) {
    int items = -1;
    DialogAnswer answer(kCaption, [&](HWND dialog) {
        items = static_cast<int>(SendDlgItemMessageW(dialog, kTagListId, LB_GETCOUNT, 0, 0));
        ClickButton(dialog, IDOK);
    });
    std::vector<std::wstring> result{L"x"};
    EXPECT_TRUE(ShowEditTagsDialog(nullptr, {L"x"}, result));
    EXPECT_EQ(items, 0);
    EXPECT_TRUE(result.empty());
}

TEST_F(EditTagsDialog, TheCurrentListMayAlsoReceiveTheResult) {
    EditCatalogue().tagNames = {L"one", L"two", L"three"};
    std::vector<std::wstring> tags{L"two"};
    DialogAnswer answer(kCaption, [&](HWND dialog) {
        ClickTag(GetDlgItem(dialog, kTagListId), L"three");
        ClickButton(dialog, IDOK);
    });
    // One vector is both current tags and result: two stays checked and three follows it in list
    // order.
    EXPECT_TRUE(ShowEditTagsDialog(nullptr, tags, tags));
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"two", L"three"}));
}

// Thirty-one tags overflow the list, so it gets a vertical scroll bar; the 2000-character name
// checks that a tag comes back whole.
TEST_F(EditTagsDialog, ThirtyTagsOpenAtTheTopScrollAndLongNamesAreReadWhole) {
    for (int i = 0; i < 30; ++i) EditCatalogue().tagNames.push_back(L"tag" + std::to_wstring(i));
    const std::wstring longTag(2000, L'L');
    EditCatalogue().tagNames.push_back(longTag);
    DialogAnswer answer(kCaption, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kTagListId);
        EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
        // A checked tag far down does not scroll the first ones out of sight.
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
        ClickTag(list, L"tag29");
        ClickTag(list, longTag);
        ClickButton(dialog, IDOK);
    });
    std::vector<std::wstring> result;
    // tag25 starts checked far down the list, yet the top index above stays 0.
    EXPECT_TRUE(ShowEditTagsDialog(nullptr, {L"tag0", L"tag25"}, result));
    // Result in list order: the two current tags, then the two clicked.
    EXPECT_EQ(result, (std::vector<std::wstring>{L"tag0", L"tag25", L"tag29", longTag}));
}
