#include "formats/BackupCommands.h"

#include <cwchar>
#include <new>

#include "formats/BackupDocument.h"
#include "formats/Utf8TextFile.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

FileDialogRequest JsonFileRequest(const wchar_t* title) {
    return {title, {{L"JSON Files (*.json)", L"*.json"}, AllFilesFilter()}, L"json"};
}

void Warn(HWND owner, const wchar_t* text) {
    ShowMessageBox(owner, text, L"Vantrelix", MB_OK | MB_ICONWARNING);
}

// The message for each way an import can end without importing; null for
// the outcomes that say nothing (Cancelled) or have their own (Imported).
const wchar_t* FailureText(BackupImportResult result) {
    switch (result) {
        case BackupImportResult::OpenFailed:
            return L"Failed to open import file.";
        case BackupImportResult::Empty:
            return L"File is empty or unreadable.";
        case BackupImportResult::ReadFailed:
            return L"Failed to read import file.";
        case BackupImportResult::DecodeFailed:
            return L"Failed to decode file as UTF-8.";
        case BackupImportResult::NotAnObject:
            return kBackupNotAnObject;
        case BackupImportResult::Damaged:
            return kBackupDamaged;
        case BackupImportResult::Cancelled:
        case BackupImportResult::Imported:
            break;
    }
    return nullptr;
}

BackupImportResult ReadResult(TextFileRead read) {
    switch (read) {
        case TextFileRead::OpenFailed:
            return BackupImportResult::OpenFailed;
        case TextFileRead::Empty:
            return BackupImportResult::Empty;
        case TextFileRead::ReadFailed:
            return BackupImportResult::ReadFailed;
        case TextFileRead::DecodeFailed:
            return BackupImportResult::DecodeFailed;
        case TextFileRead::Ok:
            break;
    }
    return BackupImportResult::Imported;
}

}  // namespace

void ExportJsonBackup(HWND owner) {
    if (auto path = AskSaveFilePath(owner, JsonFileRequest(L"Vantrelix Export to JSON")))
        ExportJsonBackupTo(owner, *path);
}

// A write that fails part-way (a full disk) is told as a failure, never as
// the export it did not complete.
void ExportJsonBackupTo(HWND owner, const std::wstring& path) {
    if (!WriteExportFile(owner, path, BuildJsonBackup(g_app))) return;
    size_t urls = 0;
    for (const UrlGroup& group : g_app.groups) urls += group.urls.size();
    wchar_t text[128];
    swprintf(text, 128, L"Exported %d group(s) with %d URL(s) to JSON.",
             static_cast<int>(g_app.groups.size()), static_cast<int>(urls));
    ShowMessageBox(owner, text, L"Vantrelix Export", MB_OK | MB_ICONINFORMATION);
}

void ImportJsonBackup(HWND owner) {
    if (auto path = AskOpenFilePath(owner, JsonFileRequest(L"Vantrelix Import from JSON")))
        ImportJsonBackupFrom(owner, *path);
}

// The whole file is read and checked before the catalogue is touched: a
// Replace with a file cut short would otherwise empty the catalogue and
// fill back only what came before the cut.
BackupImportOutcome ImportJsonBackupFile(const std::wstring& path,
                                         const std::function<std::optional<BackupMode>()>& askMode) {
    BackupImportOutcome outcome;
    const TextFileContents file = ReadUtf8TextFile(path);
    if (file.result != TextFileRead::Ok) {
        outcome.result = ReadResult(file.result);
        return outcome;
    }
    const std::optional<BackupMode> mode = askMode();
    if (!mode) {
        outcome.result = BackupImportResult::Cancelled;
        return outcome;
    }
    JsonBackup backup;
    BackupParse parse = BackupParse::Damaged;
    try {
        parse = ParseJsonBackup(file.text, backup);
    } catch (const std::bad_alloc&) {
        // The parsed copy is held beside the text; a file that fits but
        // whose copy does not is refused as one that could not be read.
        outcome.result = BackupImportResult::ReadFailed;
        return outcome;
    }
    switch (parse) {
        case BackupParse::NotAnObject:
            outcome.result = BackupImportResult::NotAnObject;
            return outcome;
        case BackupParse::Damaged:
            outcome.result = BackupImportResult::Damaged;
            return outcome;
        case BackupParse::Ok:
            break;
    }
    outcome.counts = ApplyJsonBackup(backup, *mode);
    outcome.result = BackupImportResult::Imported;
    return outcome;
}

void ImportJsonBackupFrom(HWND owner, const std::wstring& path) {
    const BackupImportOutcome outcome = ImportJsonBackupFile(path, [owner]() -> std::optional<BackupMode> {
        switch (
            ShowMessageBox(owner, kMergeQuestion, L"Vantrelix Import", MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES:
                return BackupMode::Merge;
            case IDNO:
                return BackupMode::Replace;
            default:
                return std::nullopt;
        }
    });
    if (const wchar_t* failure = FailureText(outcome.result)) {
        Warn(owner, failure);
        return;
    }
    if (outcome.result != BackupImportResult::Imported) return;
    wchar_t text[128];
    swprintf(text, 128, L"Imported %d group(s) with %d new URL(s) from JSON.", outcome.counts.groupsCreated,
             outcome.counts.urlsAdded);
    ShowMessageBox(owner, text, L"Vantrelix Import", MB_OK | MB_ICONINFORMATION);
}
