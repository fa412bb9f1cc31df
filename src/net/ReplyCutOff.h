#pragma once
// Ending a request before its end without reading the rest of it.
//
// Closing a WinINet request whose body was not read to the end makes Wine's
// WinINet read (and throw away) the rest of the declared body, or of a
// chunked one, for as long as the server keeps data waiting: a server that
// declares gigabytes, or streams chunks for ever, holds the closing thread
// for minutes or for good. And a server that sends its headers a byte at a
// time keeps HttpSendRequest waiting for good, each byte inside the receive
// timeout. Shutting the request's socket down ends either wait at once, and
// WinINet then drops the connection instead of keeping it.
//
// WinINet does not hand out its sockets, so the socket is learnt from
// WinINet's own receive calls: every request runs on one thread from send to
// close (no asynchronous mode), so the socket received from on the calling
// thread while its watch is armed is the request's.
#include <windows.h>

#include <atomic>
#include <mutex>

// Patches WinINet's imports of Winsock's recv and closesocket (once per
// process; later calls repeat the first answer). True when both patches are
// in place: without them (a WinINet that does not import both by name) no
// socket is learnt, and neither a cut-off nor a deadline can end a request
// early.
bool InstallReplyWatch();

// One request's watch, on the thread that sends it: from construction until
// Disarm (or destruction), the socket that thread receives on is learnt, and
// when the deadline passes a timer thread shuts it down. The deadline covers
// closing the request too. A socket WinINet closes on that thread is
// forgotten before it closes, so a late deadline never shuts down a socket
// number the system has handed out again.
class ReplyWatch {
   public:
    explicit ReplyWatch(DWORD deadlineMs);
    ~ReplyWatch();
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

    // Shuts the learnt socket down now; WinINet still owns and closes it.
    void CutOff();
    // Stops the deadline (waiting for a shutdown on its way) and forgets the
    // socket; the thread's receives are no longer watched.
    void Disarm();
    // True once the deadline has passed while armed.
    bool Expired() const { return expired_.load(std::memory_order_acquire); }
    // Called from the patched recv on the watching thread, with the socket
    // (a SOCKET, kept here without Winsock's headers).
    void Learn(UINT_PTR socket);
    // Called from the patched closesocket on the watching thread.
    void Forget(UINT_PTR socket);

   private:
    static constexpr UINT_PTR kNoSocket = ~UINT_PTR{0};  // INVALID_SOCKET
    static void CALLBACK OnDeadline(void* self, BOOLEAN);
    void ShutDownLearnt();

    std::mutex lock_;  // the socket, between the request's thread and the timer's
    UINT_PTR socket_ = kNoSocket;
    HANDLE timer_ = nullptr;
    std::atomic<bool> expired_{false};
    bool armed_ = true;
};
