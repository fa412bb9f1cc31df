// Photographs the standard dialogs in the light and the dark theme: each is
// shown for real, captured from the screen once it has painted, and closed.
// Not a test: its output is looked at by people.
// Usage: vantrelix_dialog_shots OUTPUT_FOLDER
#include <windows.h>

#include <gdiplus.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "formats/BackupCommands.h"
#include "formats/ChromiumImport.h"
#include "app/InterchangeCommands.h"
#include "formats/FirefoxImport.h"
#include "formats/Utf8TextFile.h"
#include "model/AppState.h"
#include "capture/RuleDialogs.h"
#include "net/QrDialog.h"
#include "net/QrPicture.h"
#include "net/UpdateCheck.h"
#include "reminders/ReminderDialog.h"
#include "settings/OptionsDialog.h"
#include "settings/Settings.h"
#include "ui/StandardDialogs.h"

namespace {

// Period of the thread timer that drives each photograph, in milliseconds; every step of
// OnPhotoTimer waits at least one tick.
constexpr UINT kPollMs = 50;
// Time between finding the dialog and capturing it, so its first paint has finished; with 50 ms
// ticks the capture happens on roughly the twelfth or thirteenth tick after the dialog is found.
constexpr DWORD kPaintWaitMs = 600;
// If no dialog with the caption has turned up this long after startedAt, a FAILED line is printed.
constexpr DWORD kGiveUpMs = 10000;

// The dialog being photographed: found by its caption from a thread timer
// inside its own modal loop, captured once it has had time to paint, then
// closed with Escape's command.
struct Photo {
    // Matched exactly against the window text of a visible dialog-class window of this thread.
    std::wstring caption;
    std::wstring path;
    // Tick count when the photograph began; the give-up time is measured from it.
    DWORD startedAt = 0;
    HWND dialog = nullptr;
    // Overwritten on every tick until the dialog is found, so it holds the moment of finding once
    // dialog is set.
    DWORD foundAt = 0;
    // A question that comes first (the import's Merge or Replace) is
    // answered with this button, and the photograph waits until it is gone.
    std::wstring questionCaption;
    // Command id sent to the question, as a click on that button sends it; zero means there is no
    // question to answer.
    int answer = 0;
    // Set once the question is found; while that window still exists the photograph waits.
    HWND question = nullptr;
};
// The one photograph in progress, pointing at a Photo on the stack of Photograph or
// PhotographAfter; OnPhotoTimer dereferences it without a check, so it must stay valid while the
// timer can fire.
Photo* g_photo = nullptr;

// Searches only the calling thread's top-level windows, because the dialogs are modal on this
// thread, and returns the first visible "#32770" window whose text equals the caption, or null.
HWND FindDialog(const std::wstring& caption) {
    HWND found = nullptr;
    // Captureless, so it converts to the enumeration callback's function pointer; the caption and
    // the result slot come in through the LPARAM as a pair.
    auto match = [](HWND window, LPARAM parameter) -> BOOL {
        auto* search = reinterpret_cast<std::pair<const std::wstring*, HWND*>*>(parameter);
        // Class names are read into 16 characters, enough for "#32770"; window text is cut at 299
        // characters, so a longer caption can never match.
        wchar_t className[16] = {}, text[300] = {};
        GetClassNameW(window, className, 16);
        GetWindowTextW(window, text, 300);
        // Returning TRUE skips this window and keeps enumerating.
        if (wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window) || *search->first != text)
            return TRUE;
        *search->second = window;
        // FALSE stops the enumeration at the first match.
        return FALSE;
    };
    std::pair<const std::wstring*, HWND*> search{&caption, &found};
    EnumThreadWindows(GetCurrentThreadId(), match, reinterpret_cast<LPARAM>(&search));
    return found;
}

// Runs from the dialog's own modal loop, which dispatches this thread's WM_TIMER messages, as a
// small state machine: answer the question if there is one, wait until it is gone, find the
// dialog, wait for it to paint, capture it, then cancel it so show() returns.
void CALLBACK OnPhotoTimer(HWND, UINT, UINT_PTR, DWORD) {
    Photo& photo = *g_photo;
    // The question is looked for on each tick until it appears; sending the answer makes it handle
    // the button as if clicked.
    if (photo.answer && !photo.question) {
        photo.question = FindDialog(photo.questionCaption);
        if (photo.question) SendMessageW(photo.question, WM_COMMAND, photo.answer, 0);
        return;
    }
    // Needed when the question and the following message share a caption, as with "Vantrelix
    // Import": searching while the question still exists would find and photograph the question
    // instead.
    if (photo.question && IsWindow(photo.question)) return;
    if (!photo.dialog) {
        photo.dialog = FindDialog(photo.caption);
        photo.foundAt = GetTickCount();
        // The first dialog of the run may open behind the desktop's focus.
        if (photo.dialog) SetForegroundWindow(photo.dialog);
        if (!photo.dialog && GetTickCount() - photo.startedAt > kGiveUpMs)
            wprintf(L"FAILED no dialog \"%ls\"\n", photo.caption.c_str());
        return;
    }
    // Unsigned tick arithmetic, so the difference stays correct across a tick-count wrap.
    if (GetTickCount() - photo.foundAt < kPaintWaitMs) return;
    // If the dialog closed on its own, dialog stays set and no capture is attempted.
    if (!IsWindow(photo.dialog)) return;
    // Invalidates and repaints the dialog and all its children synchronously, so the screen shows
    // the finished drawing before it is copied.
    RedrawWindow(photo.dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Copies screen pixels, so whatever lies over the dialog's rectangle is captured too.
    SaveWindowArea(photo.dialog, photo.path);
    // The command Escape sends; the dialog's handler ends its modal loop, which lets show()
    // return.
    SendMessageW(photo.dialog, WM_COMMAND, IDCANCEL, 0);
    // Cleared so a later tick cannot capture or cancel the closed window again.
    photo.dialog = nullptr;
    photo.startedAt = GetTickCount() + kGiveUpMs * 100;  // done: no more searching
}

// Starts a thread timer, runs show(), which blocks inside the dialog's modal loop while the timer
// does the work, then stops the timer; if show() opens no dialog it returns at once and nothing is
// captured.
void Photograph(const std::wstring& caption, const std::wstring& path, const std::function<void()>& show) {
    Photo photo;
    photo.caption = caption;
    photo.path = path;
    photo.startedAt = GetTickCount();
    g_photo = &photo;
    // With no window, SetTimer picks the id and returns it, and the callback is called from any
    // message loop on this thread.
    UINT_PTR timer = SetTimer(nullptr, 0, kPollMs, OnPhotoTimer);
    show();
    // The timer is killed before g_photo is cleared, since the callback does not check for null.
    KillTimer(nullptr, timer);
    g_photo = nullptr;
}

// The same for a message that follows a question, answered with `answer`.
void PhotographAfter(const std::wstring& questionCaption, int answer, const std::wstring& caption,
                     const std::wstring& path, const std::function<void()>& show) {
    Photo photo;
    photo.caption = caption;
    photo.path = path;
    photo.startedAt = GetTickCount();
    photo.questionCaption = questionCaption;
    // Nonzero answer switches OnPhotoTimer to answering the question before it looks for the
    // message.
    photo.answer = answer;
    g_photo = &photo;
    UINT_PTR timer = SetTimer(nullptr, 0, kPollMs, OnPhotoTimer);
    show();
    KillTimer(nullptr, timer);
    g_photo = nullptr;
}

// A process that has shown no window yet may not take the foreground, and
// its first dialog would be photographed with an inactive caption: a window
// shown and closed first gives the process the foreground.
void TakeForeground() {
    // A 1 by 1 visible popup, only so the process has shown a window and may take the foreground.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    MSG msg;
    // Twenty rounds of draining messages and sleeping 10 ms, about 200 ms, let the activation
    // complete before the window is destroyed.
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    DestroyWindow(window);
}

void FillTags() {
    // Thirty names, the number the edit-tags photograph is named after.
    const wchar_t* names[] = {L"work",     L"home",      L"urgent",   L"later", L"reading",     L"papers",
                              L"ml",       L"docs",      L"customer", L"ops",   L"books",       L"archive",
                              L"wiki",     L"reference", L"video",    L"music", L"recipes",     L"travel",
                              L"finance",  L"health",    L"shopping", L"news",  L"tools",       L"design",
                              L"research", L"support",   L"writing",  L"ideas", L"inspiration", L"misc"};
    // Replaces the whole tag list, which also restores it after the catalogue is emptied.
    EditCatalogue().tagNames.assign(std::begin(names), std::end(names));
}

std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    // GetTempPathW returns the folder with a trailing backslash, so the prefix can be appended
    // directly.
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"vantrelix_shots_" + name;
}

// The interchange commands' own messages, from the real functions: an
// import of a small bookmark file, the two exports and a failed write. The
// catalogue is saved into a temporary database, never beside the program.
void TakeInterchange(const std::function<std::wstring(const wchar_t*)>& file) {
    // The imports save the catalogue; pointing the database at a temporary file keeps that out of
    // the output folder until the path is cleared again below.
    g_settings.customDatabasePath = TempPath(L"catalogue.db");
    const std::wstring bookmarks = TempPath(L"bookmarks.html");
    // A bookmark file with two folders, Work and Reading, holding three links.
    WriteUtf8TextFile(bookmarks,
                      L"<DL><p><DT><H3>Work</H3><DL><p>"
                      L"<DT><A HREF=\"https://example.com/\" ADD_DATE=\"1700000000\">Example</A>"
                      L"<DT><A HREF=\"https://example.org/\">Org</A></DL><p>"
                      L"<DT><H3>Reading</H3><DL><p><DT><A HREF=\"https://example.net/\">Net</A></DL><p></DL>");
    // An empty catalogue before the import, so its message counts only this file's links.
    EditCatalogue() = AppState{};
    Photograph(L"Vantrelix Import", file(L"message-firefox-imported"),
               [&] { ImportFirefoxBookmarksFrom(nullptr, bookmarks); });
    Photograph(L"Vantrelix Export", file(L"message-csv-exported"),
               [] { ExportCsvTo(nullptr, TempPath(L"export.csv"), GridCsvCells()); });
    Photograph(L"Vantrelix Export", file(L"message-html-exported"), [] {
        // front() needs at least one group, which the Firefox import above must have created.
        ExportBookmarksHtmlTo(nullptr, TempPath(L"export.html"), GroupBookmarkLinks(EditCatalogue().groups.front().id),
                              EditCatalogue().groups.front().name);
    });
    // A path on Z: under a folder that is not expected to exist, so the write fails and the
    // command shows its failure message under the caption "Vantrelix".
    Photograph(L"Vantrelix", file(L"message-export-write-failed"),
               [] { ExportCsvTo(nullptr, L"Z:\\dev\\full", GridCsvCells()); });
    // Eleven flags, on only at zero-based positions 1, 2, 3 and 10, so the column chooser shows a
    // mix of ticked and unticked boxes.
    g_settings.csvColumns = {false, true, true, true, false, false, false, false, false, false, true};
    Photograph(L"Select CSV Columns", file(L"csv-columns"), [] { ChooseCsvColumns(nullptr); });
    // Removes only the files this function wrote.
    for (const wchar_t* name : {L"catalogue.db", L"bookmarks.html", L"export.csv", L"export.html"})
        DeleteFileW(TempPath(name).c_str());
    g_settings.customDatabasePath.clear();
    g_settings.csvColumns.fill(true);
    FillTags();
}

// Twenty rules of each kind, some with patterns longer than the list is wide.
void FillRules() {
    // Twenty patterns paired by index with the targets below; the loop runs over the patterns, so
    // targets needs at least as many entries.
    const wchar_t* patterns[] = {L"github.com",       L"gitlab.com",  L"stackoverflow.com/questions",
                                 L"news.ycombinator", L"youtube.com", L"docs.python.org/3/library",
                                 L"arxiv.org/abs",    L"wikipedia.org/wiki", L"bbc.co.uk/news",
                                 L"amazon.",          L"maps.google", L"reddit.com/r/",
                                 L"medium.com",       L"/blog/",      L"jira.example.com/browse/",
                                 L"confluence.example.com/display/engineering/handbook", L"figma.com/file",
                                 L"notion.so",        L"mailto:",     L"ftp://"};
    const wchar_t* targets[] = {L"Code",    L"Code",   L"Answers", L"News",   L"Video",  L"Docs",  L"Papers",
                                L"Wiki",    L"News",   L"Shopping", L"Travel", L"Forums", L"Reading",
                                L"Reading", L"Work",   L"Work",    L"Design", L"Notes",  L"Mail",  L"Files"};
    // Both lists are cleared first, so each holds exactly the twenty pairs.
    EditCatalogue().autoTagRules.clear();
    EditCatalogue().autoGroupRules.clear();
    for (size_t i = 0; i < std::size(patterns); ++i) {
        EditCatalogue().autoTagRules.push_back({patterns[i], targets[i]});
        EditCatalogue().autoGroupRules.push_back({patterns[i], targets[i]});
    }
}

// The QR code the dialog shows: a real one, as the QR service makes it.
std::unique_ptr<Gdiplus::Bitmap> QrPicture() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path = path.substr(0, path.find_last_of(L"\\/"));
    for (const wchar_t* candidate : {L"\\fixtures\\qr\\vantrelix-docs-256.png",
                                     L"\\..\\..\\tests\\fixtures\\qr\\vantrelix-docs-256.png"}) {
        auto picture = std::make_unique<Gdiplus::Bitmap>((path + candidate).c_str());
        // A GDI+ bitmap built from a missing or unreadable file reports this through its status
        // instead of throwing.
        if (picture->GetLastStatus() == Gdiplus::Ok) return picture;
    }
    return std::make_unique<Gdiplus::Bitmap>(256, 256, PixelFormat32bppARGB);
}

void TakeAll(const std::wstring& out, const wchar_t* theme) {
    // Output names are "<name>-<theme>.png" in the output folder, for example out\about-light.png.
    auto file = [&](const wchar_t* name) { return out + L"\\" + name + L"-" + theme + L".png"; };

    Photograph(L"Vantrelix", file(L"message-one-line"),
               [] { ShowMessageBox(nullptr, L"Saved 11 URLs.", nullptr, MB_OK | MB_ICONINFORMATION); });
    Photograph(L"Vantrelix Validate", file(L"message-60-characters"), [] {
        ShowMessageBox(nullptr, L"https://docs.example.com/faq/reset-password#step-3 is invalid",
                       L"Vantrelix Validate", MB_OK | MB_ICONWARNING);
    });
    Photograph(L"Vantrelix Import", file(L"message-yes-no-cancel"), [] {
        ShowMessageBox(
            nullptr, L"Replace the whole catalogue with the backup?\nYes replaces, No merges the backup in.",
            L"Vantrelix Import", MB_YESNOCANCEL | MB_ICONQUESTION);
    });
    Photograph(L"Vantrelix Long", file(L"message-10000-characters"), [] {
        std::wstring text;
        while (text.size() < 10000) text += L"A very long message that goes on and on. ";
        ShowMessageBox(nullptr, text.c_str(), L"Vantrelix Long", MB_OK);
    });
    Photograph(L"Vantrelix Rename Group", file(L"input-box"), [] {
        std::wstring result;
        ShowInputBox(nullptr, L"Vantrelix Rename Group", L"New name for the group \"Research\":", result,
                     L"Research & Papers");
    });
    Photograph(L"Vantrelix Edit Tags", file(L"edit-tags-30"), [] {
        std::vector<std::wstring> result;
        ShowEditTagsDialog(nullptr, {L"work", L"urgent", L"papers", L"docs"}, result);
    });
    Photograph(L"Vantrelix About", file(L"about"), [] { ShowAboutDialog(nullptr); });
    Photograph(kChooseBrowserCaption, file(L"choose-browser"), [] {
        ChooseBrowser(nullptr, {L"Google Chrome", L"Microsoft Edge", L"Brave", L"Vivaldi"});
    });
    // The messages the interchange commands end with, from the commands themselves.
    const std::wstring scratch = out + L"\\scratch-" + theme;
    CreateDirectoryW(scratch.c_str(), nullptr);
    const std::wstring bookmarks = scratch + L"\\Bookmarks";
    // Emptied so the Chromium import starts from no groups and no URLs.
    EditCatalogue().groups.clear();
    EditCatalogue().allUrls.clear();
    // Valid Chromium bookmarks: one folder named Work holding two URLs.
    WriteUtf8TextFile(bookmarks, L"{\"roots\": {\"bookmark_bar\": {\"children\": [{\"children\": ["
                                 L"{\"type\": \"url\", \"url\": \"https://a.example/\"},"
                                 L"{\"type\": \"url\", \"url\": \"https://b.example/\"}], \"name\": \"Work\"}]}}}");
    Photograph(L"Vantrelix Import", file(L"import-chromium-done"), [&] { ImportChromiumBookmarksFrom(nullptr, bookmarks); });
    // The same file cut off mid-array, which the import reports as damaged under the plain
    // "Vantrelix" caption.
    WriteUtf8TextFile(bookmarks, L"{\"roots\": {\"bookmark_bar\": {\"children\": [");
    Photograph(L"Vantrelix", file(L"import-chromium-damaged"), [&] { ImportChromiumBookmarksFrom(nullptr, bookmarks); });
    // This backup is read back in further below.
    Photograph(L"Vantrelix Export", file(L"export-json-done"),
               [&] { ExportJsonBackupTo(nullptr, scratch + L"\\backup.json"); });
    Photograph(L"Vantrelix", file(L"export-json-disk-full"), [] { ExportJsonBackupTo(nullptr, L"Z:\\dev\\full"); });
    Photograph(L"Vantrelix Import", file(L"import-json-question"), [] {
        ShowMessageBox(nullptr, kMergeQuestion, L"Vantrelix Import", MB_YESNOCANCEL | MB_ICONQUESTION);
    });
    // The backup just written, merged back: the message after a JSON import.
    PhotographAfter(L"Vantrelix Import", IDYES, L"Vantrelix Import", file(L"import-json-done"),
                    [&] {
                        // The catalogue is emptied again before the backup is read back.
                        EditCatalogue().groups.clear();
                        EditCatalogue().allUrls.clear();
                        // The import asks its question first; the timer answers it with IDYES,
                        // waits for it to close and only then looks for the import's own message.
                        ImportJsonBackupFrom(nullptr, scratch + L"\\backup.json");
                    });
    const std::wstring damaged = scratch + L"\\damaged.json";
    // Cut off inside the URL array; here the question is answered with IDNO and the message
    // expected is the one captioned "Vantrelix".
    WriteUtf8TextFile(damaged, L"{\"groups\": [{\"name\": \"Work\", \"urls\": [");
    PhotographAfter(L"Vantrelix Import", IDNO, L"Vantrelix", file(L"import-json-damaged"),
                    [&] { ImportJsonBackupFrom(nullptr, damaged); });
    Photograph(kQrDialogCaption, file(L"qr-code"), [] {
        // The bitmap is owned by this lambda and stays alive while the dialog shows it.
        auto picture = QrPicture();
        ShowQrDialog(nullptr, *picture);
    });
    Photograph(kUpdateCaption, file(L"update"), [] {
        UpdateOffer offer;
        offer.version = L"1.4.0";
        offer.setupUrl = L"https://vantrelix.example.org/download/setup";
        ShowUpdateDialog(nullptr, offer);
    });
    Photograph(kReminderDialogCaption, file(L"reminder-new"), [] {
        ReminderChoice choice;
        // No date yet, Notify and no repeat, as for a URL without a reminder.
        ShowReminderDialog(nullptr, L"", ReminderAction::Notify, ReminderRepeat::None, choice);
    });
    Photograph(kReminderDialogCaption, file(L"reminder-with-clear"), [] {
        ReminderChoice choice;
        ShowReminderDialog(nullptr, L"2026-12-24 18:30", ReminderAction::Both, ReminderRepeat::Weekly, choice);
    });
    // Adapts the local lambda to the std::function parameter.
    TakeInterchange([&](const wchar_t* name) { return file(name); });
    // The interchange messages start from an empty catalogue, rules included.
    FillRules();
    // Twenty rules of each kind, filled just above.
    Photograph(L"Vantrelix Auto-Tag Rules", file(L"auto-tag-rules-20"), [] { ShowAutoTagRulesDialog(nullptr); });
    Photograph(L"Vantrelix Auto-Group Rules", file(L"auto-group-rules-20"), [] { ShowAutoGroupRulesDialog(nullptr); });
    Photograph(L"Vantrelix Options", file(L"options"), [] { ShowOptionsDialog(nullptr); });
}

}  // namespace

// Exits with 2 when no output folder is given.
int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: vantrelix_dialog_shots OUTPUT_FOLDER\n");
        return 2;
    }
    const std::wstring out = argv[1];
    // An existing folder is fine, since the result is not checked.
    CreateDirectoryW(out.c_str(), nullptr);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR token = 0;
    // GDI+ must run before QrPicture and SaveScreenArea, and is shut down only after every GDI+
    // bitmap has been destroyed.
    Gdiplus::GdiplusStartup(&token, &gdiplusInput, nullptr);

    // Settings reset to defaults, so the photographs do not depend on stored settings.
    g_settings = Settings{};
    g_settings.customDatabasePath = out + L"\\shots.db";  // the imports save their catalogue here

    g_settings.fetchPageTitles = false;  // offline: nothing is downloaded

    // Cleared so no favicon service is used.
    g_settings.faviconService.clear();
    g_settings.productSite = L"https://vantrelix.example.org/";
    FillTags();
    // Once, before the first dialog, so even the first photograph shows an active caption.
    TakeForeground();
    // Both runs take the same photographs in the same order; only darkMode differs, and the
    // catalogue left by the light run is the dark run's start.
    g_settings.darkMode = false;
    TakeAll(out, L"light");
    g_settings.darkMode = true;
    TakeAll(out, L"dark");

    Gdiplus::GdiplusShutdown(token);
    return 0;
}
