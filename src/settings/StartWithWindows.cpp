#include "settings/StartWithWindows.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>


namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Vantrelix";
constexpr wchar_t kShortcutName[] = L"\\Vantrelix.lnk";
constexpr wchar_t kDescription[] = L"Vantrelix";

// An interface pointer released by the scope that obtained it.
template <class Interface>
class ComRef {
   public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_) pointer_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    void** out() { return reinterpret_cast<void**>(&pointer_); }

   private:
    Interface* pointer_ = nullptr;
};

// COM for this thread while the shortcut is written; left alone when it was
// already set up in another apartment model (it can still be used then).
class ComApartment {
   public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

   private:
    HRESULT result_;
};

// Earlier versions started through the Run key; that value would start a
// second copy beside the shortcut's, so it goes whatever is chosen now.
void RemoveRunValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, kRunValue);
    RegCloseKey(key);
}

// The full path of the running executable; empty when it does not fit the
// platform's path room (a cut path would name another file).
std::wstring ExecutablePath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(path, length);
}

bool CreateShortcut(const std::wstring& shortcutPath) {
    const std::wstring target = ExecutablePath();
    if (target.empty()) return false;
    wchar_t folder[MAX_PATH] = {};
    lstrcpynW(folder, target.c_str(), MAX_PATH);
    PathRemoveFileSpecW(folder);

    ComApartment apartment;
    if (!apartment.usable()) return false;
    ComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out())))
        return false;
    if (FAILED(link->SetPath(target.c_str())) || FAILED(link->SetDescription(kDescription)) ||
        FAILED(link->SetWorkingDirectory(folder)))
        return false;
    ComRef<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.out()))) return false;
    return SUCCEEDED(file->Save(shortcutPath.c_str(), TRUE));
}

bool DeleteShortcut(const std::wstring& shortcutPath) {
    if (DeleteFileW(shortcutPath.c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::wstring StartupShortcutPath() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
    if (folder[0] == L'\0') return std::wstring();
    return std::wstring(folder) + kShortcutName;
}

bool StartupShortcutExists() {
    const std::wstring path = StartupShortcutPath();
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SetStartWithWindows(bool enable) {
    RemoveRunValue();
    const std::wstring path = StartupShortcutPath();
    if (path.empty()) return !enable;
    return enable ? CreateShortcut(path) : DeleteShortcut(path);
}
