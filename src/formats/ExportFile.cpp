#include "formats/ExportFile.h"

#include "formats/Utf8TextFile.h"
#include "ui/StandardDialogs.h"

// A failed write leaves what was written: the path may name something that
// is not ours to remove (a device, a file another program replaced), and the
// message already says the export is not whole.
bool WriteExportFile(HWND owner, const std::wstring& path, const std::wstring& text) {
    switch (WriteUtf8TextFile(path, text)) {
        case TextFileWrite::Ok: return true;
        case TextFileWrite::CreateFailed:
            ShowMessageBox(owner, kExportCreateFailed, L"Vantrelix", MB_ICONWARNING);
            return false;
        case TextFileWrite::WriteFailed:
            ShowMessageBox(owner, kExportWriteFailed, L"Vantrelix", MB_ICONWARNING);
            return false;
    }
    return false;
}
