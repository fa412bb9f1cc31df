/*
 * Drives the Chromium bookmark import from the user's side. It looks up a fixed table of browser
 * bookmark paths under LOCALAPPDATA. With no match it falls back to an open-file dialog, and with
 * several it lets the user choose a browser. The chosen file is read whole as UTF-8, then parsed
 * and filed through the parser's functions. Every failure maps to one warning text, and success
 * shows the counts of groups created and URLs added.
 */
#include "formats/ChromiumImport.h"

#include <cwchar>
#include <new>

#include "formats/Utf8TextFile.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

struct KnownBrowser {
    const wchar_t* name;
    const wchar_t* relativePath;
};

// Paths are relative to LOCALAPPDATA, and the table's order is the order of the chooser's list.
constexpr KnownBrowser kKnownBrowsers[] = {
    {L"Google Chrome", L"\\Google\\Chrome\\User Data\\Default\\Bookmarks"},
    {L"Microsoft Edge", L"\\Microsoft\\Edge\\User Data\\Default\\Bookmarks"},
    {L"Brave", L"\\BraveSoftware\\Brave-Browser\\User Data\\Default\\Bookmarks"},
    {L"Opera", L"\\Opera Software\\Opera Stable\\Bookmarks"},
    {L"Vivaldi", L"\\Vivaldi\\User Data\\Default\\Bookmarks"},
    {L"Opera GX", L"\\Opera Software\\Opera GX Stable\\Bookmarks"},
};

// Buffer size in characters for the LOCALAPPDATA value.
constexpr DWORD kLocalAppDataRoom = 260;

void Warn(HWND owner, const wchar_t* text) {
    ShowMessageBox(owner, text, L"Vantrelix", MB_OK | MB_ICONWARNING);
}

// Null only for Imported; the caller takes any non-null text as a failure to report.
const wchar_t* FailureText(ChromiumImportResult result) {
    switch (result) {
        case ChromiumImportResult::OpenFailed:
            return L"Failed to open bookmarks file.";
        case ChromiumImportResult::Empty:
            return L"Bookmarks file is empty or unreadable.";
        case ChromiumImportResult::ReadFailed:
            return L"Failed to read import file.";
        case ChromiumImportResult::DecodeFailed:
            return L"Failed to decode bookmarks file as UTF-8.";
        case ChromiumImportResult::NotAnObject:
            return kBookmarksNotAnObject;
        case ChromiumImportResult::Damaged:
            return kBookmarksDamaged;
        case ChromiumImportResult::Imported:
            break;
    }
    return nullptr;
}

// Called only for reads that failed; Ok has no failure to map to.
ChromiumImportResult ReadResult(TextFileRead read) {
    switch (read) {
        case TextFileRead::OpenFailed:
            return ChromiumImportResult::OpenFailed;
        case TextFileRead::Empty:
            return ChromiumImportResult::Empty;
        case TextFileRead::ReadFailed:
            return ChromiumImportResult::ReadFailed;
        case TextFileRead::DecodeFailed:
            return ChromiumImportResult::DecodeFailed;
        case TextFileRead::Ok:
            break;
    }
    return ChromiumImportResult::Imported;
}

// Empty when the variable is missing or longer than the room it is read into.
std::wstring LocalAppDataFolder() {
    wchar_t folder[kLocalAppDataRoom];
    // The call returns the length without the terminator when the value fits, the needed size when
    // it does not, and 0 when the variable is missing.
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, kLocalAppDataRoom);
    // A return at or above the buffer size means the value did not fit.
    if (length == 0 || length >= kLocalAppDataRoom) return std::wstring();
    return std::wstring(folder, length);
}

}  // namespace

std::vector<BrowserBookmarks> FindBrowserBookmarkFiles(const std::wstring& localAppData) {
    std::vector<BrowserBookmarks> found;
    for (const KnownBrowser& browser : kKnownBrowsers) {
        std::wstring path = localAppData + browser.relativePath;
        // A path counts only when it exists and is not a directory.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            found.push_back({browser.name, std::move(path)});
    }
    return found;
}

void ImportChromiumBookmarks(HWND owner) {
    const std::wstring localAppData = LocalAppDataFolder();
    if (localAppData.empty()) {
        Warn(owner, L"Could not locate LOCALAPPDATA folder.");
        return;
    }
    const std::vector<BrowserBookmarks> found = FindBrowserBookmarkFiles(localAppData);
    // With no known file found, the user picks one, and cancelling does nothing.
    if (found.empty()) {
        const FileDialogRequest request{
            L"Vantrelix Import Chromium Bookmarks", {{L"Bookmarks File (*.*)", L"*.*"}}, {}};
        if (auto path = AskOpenFilePath(owner, request)) ImportChromiumBookmarksFrom(owner, *path);
        return;
    }
    size_t chosen = 0;
    // A single match is imported without asking.
    if (found.size() > 1) {
        std::vector<std::wstring> names;
        for (const BrowserBookmarks& browser : found) names.push_back(browser.browser);
        const int index = ChooseBrowser(owner, names);
        // Cancel, or an index outside the list, ends the command.
        if (index < 0 || static_cast<size_t>(index) >= found.size()) return;
        chosen = static_cast<size_t>(index);
    }
    ImportChromiumBookmarksFrom(owner, found[chosen].path);
}

// The whole file is read before anything is filed: a folder's name may come
// after its bookmarks, and a file cut short would file them under the
// wrong group.
ChromiumImportOutcome ImportChromiumBookmarksFile(const std::wstring& path) {
    // A read failure becomes the outcome at once, before any parsing.
    const TextFileContents file = ReadUtf8TextFile(path);
    if (file.result != TextFileRead::Ok) {
        ChromiumImportOutcome outcome;
        outcome.result = ReadResult(file.result);
        return outcome;
    }
    return ImportChromiumBookmarksText(file.text);
}

ChromiumImportOutcome ImportChromiumBookmarksText(std::wstring_view text) {
    ChromiumImportOutcome outcome;
    std::vector<ChromiumBookmark> bookmarks;
    // Only replaced by the parser's own result, so the value stands only if parsing is cut short.
    ChromiumParse parse = ChromiumParse::Damaged;
    // Only parsing is guarded: an allocation failure there comes before anything is filed, so the
    // catalogue is untouched.
    try {
        parse = ParseChromiumBookmarks(text, bookmarks);
    } catch (const std::bad_alloc&) {
        // Nothing is filed yet: a file whose bookmarks do not fit beside its
        // text is refused as one that could not be read.
        outcome.result = ChromiumImportResult::ReadFailed;
        return outcome;
    }
    switch (parse) {
        case ChromiumParse::NotAnObject:
            outcome.result = ChromiumImportResult::NotAnObject;
            return outcome;
        case ChromiumParse::Damaged:
            outcome.result = ChromiumImportResult::Damaged;
            return outcome;
        case ChromiumParse::Ok:
            break;
    }
    // Reached only when the parse is Ok, and filing then always counts as Imported.
    outcome.counts = FileChromiumBookmarks(bookmarks);
    outcome.result = ChromiumImportResult::Imported;
    return outcome;
}

void ImportChromiumBookmarksFrom(HWND owner, const std::wstring& path) {
    const ChromiumImportOutcome outcome = ImportChromiumBookmarksFile(path);
    // Any failure shows its warning and skips the summary.
    if (const wchar_t* failure = FailureText(outcome.result)) {
        Warn(owner, failure);
        return;
    }
    // Two ints fit the summary text well inside the buffer.
    wchar_t text[128];
    swprintf(text, 128, L"Imported %d group(s) with %d URL(s) from Chromium bookmarks.",
             outcome.counts.groupsCreated, outcome.counts.urlsAdded);
    ShowMessageBox(owner, text, L"Vantrelix Import", MB_OK | MB_ICONINFORMATION);
}
