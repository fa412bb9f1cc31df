#include "unit/allocation_limit.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_limit{0};  // 0: no limit
std::atomic<DWORD> g_thread{0};
std::atomic<size_t> g_refused{0};

}  // namespace

AllocationLimit::AllocationLimit(size_t bytes) {
    g_refused = 0;
    g_thread = GetCurrentThreadId();
    g_limit = bytes;
}

AllocationLimit::~AllocationLimit() { g_limit = 0; }

size_t AllocationLimit::refused() const { return g_refused; }

// The library's own operator new takes its memory from malloc and its
// operator delete gives it back with free, so only this one is replaced.
void* operator new(size_t size) {
    const size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit && GetCurrentThreadId() == g_thread.load(std::memory_order_relaxed)) {
        ++g_refused;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
