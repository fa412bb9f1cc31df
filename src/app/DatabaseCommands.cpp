/*
 * Carries the File menu's database commands. Each command asks for a path through a file dialog
 * and passes it to OpenDatabaseFile or SaveDatabaseAsFile, which refresh the title bar only when
 * the switch or copy worked. Opening first tries to save the current catalogue, and asks the user
 * before giving it up when that save fails. A failed open or copy shows a warning and returns
 * false.
 */
#include "app/DatabaseCommands.h"

#include "app/Layout.h"
#include "storage/Database.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

FileDialogRequest DatabaseDialog(const wchar_t* title) {
    // Both dialogs offer .db files first, then all files.
    return {title, {{L"Database Files (*.db)", L"*.db"}, AllFilesFilter()}, L"db"};
}

std::wstring FileName(const std::wstring& path) {
    // Both separators count, so "C:\data/cat.db" gives "cat.db"; a path with neither comes back
    // whole.
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// URLs captured while the current file could not be read or written live in
// memory only; opening another file would drop them without a word.
bool MayLetGoOfCurrentCatalogue(HWND window) {
    if (SaveCatalogue() == SaveResult::Saved) return true;
    const std::wstring text = L"The current catalogue could not be saved to " + FileName(DatabasePath()) +
                              L". URLs that are not stored yet will be lost if you open another "
                              L"database.\n\nOpen the other database anyway?";
    return ShowMessageBox(window, text.c_str(), L"Vantrelix", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

bool OpenDatabaseFile(HWND window, const std::wstring& path) {
    if (!MayLetGoOfCurrentCatalogue(window)) return false;
    const LoadResult result = SwitchDatabase(path);
    // The storage error code is put into words for the message, and the title bar is left as it
    // was because the switch did not happen.
    if (!result.complete()) {
        const std::wstring text = L"Could not open " + FileName(path) + L": " +
                                  DescribeDatabaseError(result.errorCode) +
                                  L".\n\nThe current catalogue stays open.";
        ShowMessageBox(window, text.c_str(), L"Vantrelix", MB_ICONWARNING);
        return false;
    }
    UpdateTitleBar(window);
    return true;
}

bool SaveDatabaseAsFile(HWND window, const std::wstring& path) {
    if (!SaveDatabaseAs(path)) {
        ShowMessageBox(window, L"Failed to save database to the selected location.", L"Vantrelix", MB_ICONWARNING);
        return false;
    }
    UpdateTitleBar(window);
    return true;
}

void OpenDatabaseCommand(HWND window) {
    if (const auto path = AskOpenFilePath(window, DatabaseDialog(L"Vantrelix Open Database")))
        OpenDatabaseFile(window, *path);
}

void SaveDatabaseAsCommand(HWND window) {
    if (const auto path = AskSaveFilePath(window, DatabaseDialog(L"Vantrelix Save Database As")))
        SaveDatabaseAsFile(window, *path);
}
