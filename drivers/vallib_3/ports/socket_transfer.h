// The transfer steps the encapsulation client and the listener's connections share.
#pragma once

#include <vector>

#include "drivers/vallib_3/ports/guarded_socket.h"
#include "drivers/vallib_3/ports/io_thread.h"
#include "platform/win/types.h"

// Whether a receive's outcome means the connection is gone: an orderly close (result 0)
// or one of the errors WSAEINVAL, WSAENETRESET, WSAECONNABORTED and WSAECONNRESET.
bool ConnectionLost(int result, int error);

// Receives and throws away whatever input waits, 512 bytes at a time.
void DiscardInput(CGuardedSocket& socket);

enum class SendOutcome { Sent, Failed, Stopped };

// Sends the whole frame; "would block" and zero results wait 10 ms and try again. Failed
// on any other error; Stopped when the run is asked to stop meanwhile.
SendOutcome SendWhole(CGuardedSocket& socket, const std::vector<BYTE>& frame, CIoThread::Run& run);
