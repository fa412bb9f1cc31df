#pragma once
// Liveness of a window's thread, seen from another thread: WM_NULL is sent
// every 50 ms with a 100 ms timeout while the probe lives, and the answered
// and unanswered pings are counted. The thread that owns the window must be
// dispatching messages meanwhile (a test's pump loop).
#include <windows.h>

#include <atomic>
#include <thread>

class WindowPings {
   public:
    explicit WindowPings(HWND window) : window_(window), thread_([this] { Run(); }) {}
    ~WindowPings() { Stop(); }
    WindowPings(const WindowPings&) = delete;
    WindowPings& operator=(const WindowPings&) = delete;

    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    int answered() const { return answered_; }
    int unanswered() const { return unanswered_; }

   private:
    void Run() {
        while (running_) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &result))
                ++answered_;
            else
                ++unanswered_;
            Sleep(50);
        }
    }

    HWND window_;
    std::atomic<bool> running_{true};
    std::atomic<int> answered_{0};
    std::atomic<int> unanswered_{0};
    std::thread thread_;
};

// Counts the WM_PAINT messages a window receives while the counter lives, by
// standing in front of its window procedure.
class PaintCounter {
   public:
    explicit PaintCounter(HWND window) : window_(window) {
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counting)));
        s_paints = 0;
    }
    ~PaintCounter() { SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_previous)); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int paints() const { return s_paints; }

   private:
    static LRESULT CALLBACK Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT) ++s_paints;
        return CallWindowProcW(s_previous, window, message, wParam, lParam);
    }
    HWND window_;
    static inline WNDPROC s_previous = nullptr;
    static inline int s_paints = 0;
};
