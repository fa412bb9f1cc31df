#pragma once
// Ending a reply before its end without reading the rest of it.
//
// Closing a WinINet request whose body was not read to the end makes Wine's
// WinINet read (and throw away) the rest of the declared body, or of a
// chunked one, for as long as the server keeps data waiting: a server that
// declares gigabytes, or streams chunks for ever, holds the closing thread
// for minutes or for good. Shutting the reply's socket down first ends that
// read at once, and WinINet then drops the connection instead of keeping it.
//
// WinINet does not hand out its sockets, so the socket is learnt from
// WinINet's own receive calls: every request runs on one thread from send to
// close (no asynchronous mode), so the last socket received from on the
// calling thread is the reply's. Where WinINet does not import Winsock's
// recv (another WinINet build), nothing is learnt and closing is as before.

// Starts learning sockets (once per process) and forgets this thread's last
// one; called before each request is sent.
void BeginReplyWatch();

// Shuts down the socket this thread last received from since
// BeginReplyWatch, if any; WinINet still owns and closes it.
void CutOffReply();
