/*
 * Shows the platform's open or save dialog through one shared helper, where a flag chooses the
 * flags and the API call. The filter list is flattened into the NUL-separated text the dialog
 * reads.
 */
#include "ui/FileDialogs.h"

#include <commdlg.h>

namespace {

// The dialog wants pairs of NUL-terminated strings ended by one more NUL.
std::wstring FilterText(const std::vector<FileFilter>& filters) {
    // Example: {"JSON Files (*.json)", "*.json"} becomes "JSON Files (*.json)\0*.json\0", followed
    // by the final \0.
    std::wstring text;
    for (const FileFilter& filter : filters) {
        text += filter.description;
        text += L'\0';
        text += filter.patterns;
        text += L'\0';
    }
    text += L'\0';
    return text;
}

std::optional<std::wstring> AskFilePath(HWND owner, const FileDialogRequest& request, bool save) {
    wchar_t path[MAX_PATH] = L"";
    const std::wstring filter = FilterText(request.filters);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = request.title.c_str();
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory unchanged.
    dialog.Flags = OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // An empty path counts as a cancel.
    if (!chosen || path[0] == L'\0') return std::nullopt;
    return std::wstring(path);
}

}  // namespace

std::optional<std::wstring> AskOpenFilePath(HWND owner, const FileDialogRequest& request) {
    return AskFilePath(owner, request, false);
}

std::optional<std::wstring> AskSaveFilePath(HWND owner, const FileDialogRequest& request) {
    return AskFilePath(owner, request, true);
}

FileFilter AllFilesFilter() { return {L"All Files (*.*)", L"*.*"}; }
