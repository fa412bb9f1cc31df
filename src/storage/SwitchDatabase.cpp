#include <windows.h>

#include <sqlite3.h>

#include <map>
#include <string>
#include <utility>

#include "model/AppState.h"
#include "model/CatalogueViews.h"
#include "model/Undo.h"
#include "settings/Settings.h"
#include "storage/Database.h"
#include "ui/FaviconImages.h"

namespace {

void ShowSwitchedCatalogue() {
    NotifyCatalogueCleared();
    NotifyTagsChanged();
    NotifyRemindersChanged();
    NotifyGroupsChanged();
    NotifyRowsAndColumnsChanged();
}

}  // namespace

// The other file is read into an empty record while the current catalogue
// waits aside, so that a file which is no database, or cannot be opened,
// costs nothing: both come back as they were.
LoadResult SwitchDatabase(const std::wstring& path) {
    const std::wstring previousPath = g_settings.customDatabasePath;
    AppState previous;
    previous.nextGroupId = g_app.nextGroupId;
    std::swap(EditCatalogue(), previous);
    // Which host has which icon is stored per file; the images stay in the list.
    std::map<std::wstring, int> previousIcons;
    std::swap(g_faviconIndex, previousIcons);
    g_settings.customDatabasePath = path;
    DefaultGroupId();
    const LoadResult result = ReadStoredCatalogue();
    if (!result.complete()) {
        std::swap(EditCatalogue(), previous);
        g_faviconIndex = std::move(previousIcons);
        g_settings.customDatabasePath = previousPath;
        return result;
    }
    NoteLoadOutcome(path, SQLITE_OK);
    undoSlot = UndoSnapshot{};
    redoSlot = UndoSnapshot{};
    SaveSettings();
    ShowSwitchedCatalogue();
    return result;
}

// A catalogue that is not in its file yet is not copied: the copy would miss
// what the user sees, or (after a load that failed) become a file that the
// next save empties of everything the load missed.
bool SaveDatabaseAs(const std::wstring& path) {
    const bool saved = SaveCatalogue() == SaveResult::Saved;
    if (!saved || !CopyFileW(DatabasePath().c_str(), path.c_str(), FALSE)) return false;
    g_settings.customDatabasePath = path;
    SaveSettings();
    return true;
}
