// The platform's open and save dialogs as the file commands ask for a path:
// a typed name comes back whole (with the default extension added on save),
// and Cancel gives nothing.
#include <windows.h>

#include <string>

#include "DialogTestSupport.h"
#include "ui/FileDialogs.h"

namespace {

// The name box of the platform dialog (a combo box in the Explorer style).
constexpr int kFileNameCombo = 0x47C;

void TypeFileName(HWND dialog, const std::wstring& name) {
    SetDlgItemTextW(dialog, kFileNameCombo, name.c_str());
    ClickButton(dialog, IDOK);
}

std::wstring TempFolder() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

FileDialogRequest Request(const wchar_t* title) {
    return {title, {{L"Text Files (*.txt)", L"*.txt"}, AllFilesFilter()}, L"txt"};
}

}  // namespace

using FileDialogs = DialogTest;

TEST_F(FileDialogs, SaveReturnsTheTypedPathWithTheDefaultExtension) {
    const std::wstring typed = TempFolder() + L"vantrelix_dialog_save";
    DialogAnswer answer(L"Vantrelix Test Save", [&](HWND dialog) { TypeFileName(dialog, typed); });
    const auto path = AskSaveFilePath(nullptr, Request(L"Vantrelix Test Save"));
    EXPECT_TRUE(answer.answered());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(CompareStringOrdinal(path->c_str(), -1, (typed + L".txt").c_str(), -1, TRUE), CSTR_EQUAL)
        << std::string(path->begin(), path->end());
}

TEST_F(FileDialogs, OpenReturnsAnExistingFile) {
    const std::wstring existing = TempFolder() + L"vantrelix_dialog_open.txt";
    HANDLE file = CreateFileW(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    DialogAnswer answer(L"Vantrelix Test Open", [&](HWND dialog) { TypeFileName(dialog, existing); });
    const auto path = AskOpenFilePath(nullptr, Request(L"Vantrelix Test Open"));
    EXPECT_TRUE(answer.answered());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(CompareStringOrdinal(path->c_str(), -1, existing.c_str(), -1, TRUE), CSTR_EQUAL);
    DeleteFileW(existing.c_str());
}

TEST_F(FileDialogs, CancelGivesNoPath) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        DialogAnswer answer(L"Vantrelix Test Cancel", [](HWND dialog) { ClickButton(dialog, IDCANCEL); });
        const auto request = Request(L"Vantrelix Test Cancel");
        const auto path = save ? AskSaveFilePath(nullptr, request) : AskOpenFilePath(nullptr, request);
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(path.has_value());
    }
}
