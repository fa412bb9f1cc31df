#include <winsock2.h>
// winsock2.h first: windows.h would otherwise bring in the older winsock.h.
#include <windows.h>

#include "net/ReplyCutOff.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

using RecvFunction = int(WSAAPI*)(SOCKET, char*, int, int);

std::atomic<RecvFunction> g_realRecv{nullptr};
thread_local SOCKET t_lastSocket = INVALID_SOCKET;

int WSAAPI WatchedRecv(SOCKET socket, char* buffer, int length, int flags) {
    t_lastSocket = socket;
    return g_realRecv.load(std::memory_order_acquire)(socket, buffer, length, flags);
}

// The import address slot through which `module` calls `function` of
// `library`, or null when it does not import it by that name.
void** ImportSlot(HMODULE module, const char* library, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) continue;
        if (entry->OriginalFirstThunk == 0) return nullptr;  // names not kept: nothing to match
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void WatchWinInetReceives() {
    HMODULE wininet = GetModuleHandleW(L"wininet.dll");
    if (!wininet) return;
    void** slot = ImportSlot(wininet, "ws2_32.dll", "recv");
    if (!slot) return;
    DWORD oldProtection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &oldProtection)) return;
    g_realRecv.store(reinterpret_cast<RecvFunction>(*slot), std::memory_order_release);
    // One aligned pointer store: a thread inside recv right now keeps the old
    // target, the next call comes here.
    *slot = reinterpret_cast<void*>(&WatchedRecv);
    VirtualProtect(slot, sizeof *slot, oldProtection, &oldProtection);
}

}  // namespace

void BeginReplyWatch() {
    static std::once_flag once;
    std::call_once(once, WatchWinInetReceives);
    t_lastSocket = INVALID_SOCKET;
}

void CutOffReply() {
    if (t_lastSocket == INVALID_SOCKET) return;
    shutdown(t_lastSocket, SD_BOTH);
    t_lastSocket = INVALID_SOCKET;
}
