#include <winsock2.h>
// winsock2.h first: windows.h would otherwise bring in the older winsock.h.
#include <windows.h>

#include "net/ReplyCutOff.h"

#include <cstring>

namespace {

using RecvFunction = int(WSAAPI*)(SOCKET, char*, int, int);

std::atomic<RecvFunction> g_realRecv{nullptr};
thread_local ReplyWatch* t_watch = nullptr;

int WSAAPI WatchedRecv(SOCKET socket, char* buffer, int length, int flags) {
    // Learnt before the wait: a server that sends nothing at all still has
    // its socket known when the deadline comes.
    if (ReplyWatch* watch = t_watch) watch->Learn(static_cast<UINT_PTR>(socket));
    return g_realRecv.load(std::memory_order_acquire)(socket, buffer, length, flags);
}

using CloseFunction = int(WSAAPI*)(SOCKET);
std::atomic<CloseFunction> g_realClose{nullptr};

// A socket WinINet closes while a request is watched (a redirect to another
// server, the request's own close) is forgotten before it closes: the system
// may hand its number to another thread's socket at once.
int WSAAPI WatchedCloseSocket(SOCKET socket) {
    if (ReplyWatch* watch = t_watch) watch->Forget(static_cast<UINT_PTR>(socket));
    return g_realClose.load(std::memory_order_acquire)(socket);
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

// Points the slot at `watched`, keeping its old target in `real`.
template <class Function>
bool Redirect(void** slot, std::atomic<Function>& real, Function watched) {
    DWORD oldProtection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &oldProtection)) return false;
    real.store(reinterpret_cast<Function>(*slot), std::memory_order_release);
    // One aligned pointer store: a thread inside the call right now keeps the
    // old target, the next call comes here.
    *slot = reinterpret_cast<void*>(watched);
    VirtualProtect(slot, sizeof *slot, oldProtection, &oldProtection);
    return true;
}

bool WatchWinInetReceives() {
    // Loaded here if nothing has loaded it yet: the patch must be in place
    // before the first request, not only once some other call brought it in.
    HMODULE wininet = LoadLibraryW(L"wininet.dll");
    if (!wininet) return false;
    void** recvSlot = ImportSlot(wininet, "ws2_32.dll", "recv");
    void** closeSlot = ImportSlot(wininet, "ws2_32.dll", "closesocket");
    // Both or neither: a socket learnt without the close watch could be shut
    // down after its number went to another connection.
    if (!recvSlot || !closeSlot) return false;
    return Redirect<CloseFunction>(closeSlot, g_realClose, &WatchedCloseSocket) &&
           Redirect<RecvFunction>(recvSlot, g_realRecv, &WatchedRecv);
}

}  // namespace

bool InstallReplyWatch() {
    static const bool installed = WatchWinInetReceives();
    return installed;
}

ReplyWatch::ReplyWatch(DWORD deadlineMs) {
    InstallReplyWatch();
    t_watch = this;
    if (!CreateTimerQueueTimer(&timer_, nullptr, &ReplyWatch::OnDeadline, this, deadlineMs, 0,
                               WT_EXECUTEONLYONCE))
        timer_ = nullptr;
}

ReplyWatch::~ReplyWatch() { Disarm(); }

void ReplyWatch::Learn(UINT_PTR socket) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!armed_) return;
    socket_ = socket;
    // The deadline may have passed before the first receive (a TLS
    // handshake that has not begun): the socket is ended as soon as known.
    if (expired_.load(std::memory_order_acquire)) shutdown(static_cast<SOCKET>(socket_), SD_BOTH);
}

void ReplyWatch::Forget(UINT_PTR socket) {
    std::lock_guard<std::mutex> hold(lock_);
    if (socket_ == socket) socket_ = kNoSocket;
}

void ReplyWatch::ShutDownLearnt() {
    std::lock_guard<std::mutex> hold(lock_);
    if (socket_ != kNoSocket) shutdown(static_cast<SOCKET>(socket_), SD_BOTH);
}

void ReplyWatch::CutOff() { ShutDownLearnt(); }

void CALLBACK ReplyWatch::OnDeadline(void* self, BOOLEAN) {
    auto* watch = static_cast<ReplyWatch*>(self);
    watch->expired_.store(true, std::memory_order_release);
    watch->ShutDownLearnt();
}

void ReplyWatch::Disarm() {
    // Waits for a deadline that is running now, so it cannot outlive us.
    if (timer_) DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
    timer_ = nullptr;
    if (t_watch == this) t_watch = nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    armed_ = false;
    socket_ = kNoSocket;
}
