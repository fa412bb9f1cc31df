#pragma once
// The File menu's JSON backup commands (Export to JSON, Import from JSON).
// Each asks for its path and hands it to the function that does the work,
// which is what the tests call. All outcomes are shown to the user.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "formats/BackupImport.h"
#include "formats/ExportFile.h"

void ExportJsonBackup(HWND owner);
void ExportJsonBackupTo(HWND owner, const std::wstring& path);

void ImportJsonBackup(HWND owner);
// Reads the file, asks whether to merge or replace, and changes the
// catalogue only when the whole file was read as a backup.
void ImportJsonBackupFrom(HWND owner, const std::wstring& path);

// The import without its dialogs. `askMode` is asked once the file has been
// read (nullopt: cancel, nothing changes); the file is checked after it, and
// the catalogue changes only for Imported.
enum class BackupImportResult {
    Imported,
    OpenFailed,
    Empty,
    ReadFailed,
    DecodeFailed,
    Cancelled,
    NotAnObject,
    Damaged
};
struct BackupImportOutcome {
    BackupImportResult result = BackupImportResult::Cancelled;
    BackupImportCounts counts;
};
BackupImportOutcome ImportJsonBackupFile(const std::wstring& path,
                                         const std::function<std::optional<BackupMode>()>& askMode);

// The texts the user is shown.
inline constexpr wchar_t kBackupNotAnObject[] = L"Invalid JSON: expected object.";
inline constexpr wchar_t kBackupDamaged[] =
    L"Invalid JSON: the file is incomplete or damaged.\n\nNothing was imported.";
inline constexpr wchar_t kMergeQuestion[] =
    L"Merge with existing data?\n\nYes = Merge (add new, keep existing)\nNo = Replace all existing data";
