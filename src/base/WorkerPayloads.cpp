#include "base/WorkerPayloads.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Entry {
    const std::type_info* type;
    worker_payload_detail::Deleter deleter;
};

using Key = std::pair<UINT, LPARAM>;

// Workers register from their own threads while the GUI thread takes, so the
// set is the one piece of state shared between threads; it is only ever
// touched under its lock. It is made once and never destroyed: a worker
// that finishes a download while the process exits still finds it.
struct Outstanding {
    std::mutex lock;
    std::map<Key, Entry> entries;
};
Outstanding& State() {
    static Outstanding* state = new Outstanding;
    return *state;
}

}  // namespace

namespace worker_payload_detail {

void Register(UINT message, void* payload, const std::type_info& type, Deleter deleter) {
    Outstanding& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.entries.insert_or_assign(Key{message, reinterpret_cast<LPARAM>(payload)}, Entry{&type, deleter});
}

bool Take(UINT message, LPARAM lParam, const std::type_info& type) {
    Outstanding& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    auto it = s.entries.find(Key{message, lParam});
    if (it == s.entries.end() || *it->second.type != type) return false;
    s.entries.erase(it);
    return true;
}

}  // namespace worker_payload_detail

void DiscardWorkerPayload(UINT message, LPARAM lParam) {
    worker_payload_detail::Deleter deleter = nullptr;
    {
        Outstanding& s = State();
        std::lock_guard<std::mutex> hold(s.lock);
        auto it = s.entries.find(Key{message, lParam});
        if (it == s.entries.end()) return;
        deleter = it->second.deleter;
        s.entries.erase(it);
    }
    deleter(reinterpret_cast<void*>(lParam));
}

bool WorkerPayloadOutstanding(UINT message, LPARAM lParam) {
    Outstanding& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.entries.count(Key{message, lParam}) != 0;
}
