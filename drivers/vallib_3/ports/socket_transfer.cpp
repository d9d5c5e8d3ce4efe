/*
 * Holds the receive and send rules for non-blocking sockets, where a call may move part of the
 * data or none.
 */
#include "drivers/vallib_3/ports/socket_transfer.h"

#include <array>

#include "platform/net/socket_errors.h"

namespace {

constexpr int kDiscardChunk = 512;
constexpr std::chrono::milliseconds kSendRetryWait{10};

}  // namespace

bool ConnectionLost(int result, int error) {
  if (result == 0) return true;
  if (result > 0) return false;
  return error == WSAEINVAL || error == WSAENETRESET || error == WSAECONNABORTED || error == WSAECONNRESET;
}

void DiscardInput(CGuardedSocket& socket) {
  std::array<char, kDiscardChunk> scrap;
  int error = 0;
  // Stops on a close or an error as well as on empty input, without telling the caller which.
  while (socket.Receive(scrap.data(), kDiscardChunk, 0, error) > 0) {
  }
}

SendOutcome SendWhole(CGuardedSocket& socket, const std::vector<BYTE>& frame, CIoThread::Run& run) {
  std::size_t sent = 0;
  while (sent < frame.size()) {
    int error = 0;
    const int result =
        socket.Send(reinterpret_cast<const char*>(frame.data() + sent), static_cast<int>(frame.size() - sent), error);
    if (result > 0) {
      // A partial send moves the offset: if 60 of 100 bytes go out, the next call offers the last
      // 40.
      sent += static_cast<std::size_t>(result);
    } else if (result == 0 || error == WSAEWOULDBLOCK) {
      if (!run.Sleep(kSendRetryWait)) return SendOutcome::Stopped;
    } else {
      return SendOutcome::Failed;
    }
  }
  return SendOutcome::Sent;
}
