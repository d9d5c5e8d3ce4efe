// What the socket wrapper keeps between calls: whether Windows Sockets has been started
// (and how often), each thread's last error, and which sockets are in non-blocking mode.
#pragma once

#include "common/contract/winsock_api.h"

namespace nx::socket_shim {

// One more start-up; the number of start-ups not yet cleaned up.
void CountStartup();
// False (nothing changed) when no start-up is left to clean up.
bool CountCleanup();
bool IsStarted();
// True, with WSANOTINITIALISED as the calling thread's last error, before a start-up.
bool NotStarted();

// The calling thread's last error (WSAGETLASTERROR).
int LastError();
// Sets the calling thread's last error and returns kSocketError, for the exports' failures.
int Fail(int error);
// `value` when `error` is 0, else Fail(error).
int Outcome(int error, int value = 0);

// Sockets switched to non-blocking mode through IOCTLSOCKET; new sockets block.
void SetNonBlocking(winsock::SOCKET socket, bool nonBlocking);
bool IsNonBlocking(winsock::SOCKET socket);
// Forgets a socket that is being closed.
void ForgetSocket(winsock::SOCKET socket);

}  // namespace nx::socket_shim
