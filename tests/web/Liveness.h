#pragma once
// A liveness bound for calls that could hang for good (a reply that never
// ends, a server that never finishes its headers): the call runs on a thread
// of its own, and the test waits for it a generous while. It is no measure
// of speed: a call that takes long on a busy machine still passes.
#include <windows.h>

#include <condition_variable>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

inline constexpr DWORD kLivenessBoundMs = 30000;

// The call's result when it returned within `boundMs`; nothing when it did
// not (the thread is then left to itself, and the test fails instead of
// hanging).
template <class Result, class Call>
std::optional<Result> ReturnsWithin(DWORD boundMs, Call call) {
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, call] {
        Result result = call();
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->result = std::move(result);
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->done.wait_for(hold, std::chrono::milliseconds(boundMs), [&] { return shared->result.has_value(); });
    return shared->result;
}
