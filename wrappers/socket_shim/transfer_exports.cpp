// Sending and receiving, in each socket's own blocking mode.
#include "platform/net/socket_errors.h"
#include "wrappers/socket_shim/shim_exports.h"
#include "wrappers/socket_shim/shim_state.h"
#include "wrappers/socket_shim/socket_access.h"

namespace {

using nx::socket_shim::BorrowedSocket;
using nx::socket_shim::Fail;
using nx::socket_shim::NotStarted;
using nx::socket_shim::Outcome;

// The checks every transfer makes: a buffer for a length that is not negative, and flags
// this system carries out (peeking when receiving, none when sending).
int CheckTransfer(const char* buffer, int length, int flags, int allowedFlags) {
  if (length < 0 || (buffer == nullptr && length > 0)) return WSAEFAULT;
  if ((flags & ~allowedFlags) != 0) return WSAEOPNOTSUPP;
  return 0;
}

nx::net::ReceiveMode ModeOf(int flags) {
  return (flags & winsock::kWsMsgPeek) != 0 ? nx::net::ReceiveMode::Peek : nx::net::ReceiveMode::Consume;
}

}  // namespace

int SEND(SOCKET handle, const char* data, int length, int flags) {
  if (NotStarted()) return winsock::kSocketError;
  if (const int error = CheckTransfer(data, length, flags, 0)) return Fail(error);
  BorrowedSocket socket(handle);
  std::size_t sent = 0;
  const int error = socket->Send(data, static_cast<std::size_t>(length), sent);
  return Outcome(error, static_cast<int>(sent));
}

int RECV(SOCKET handle, char* buffer, int length, int flags) {
  if (NotStarted()) return winsock::kSocketError;
  if (const int error = CheckTransfer(buffer, length, flags, winsock::kWsMsgPeek)) return Fail(error);
  BorrowedSocket socket(handle);
  std::size_t received = 0;
  const int error = socket->Receive(buffer, static_cast<std::size_t>(length), received, ModeOf(flags));
  return Outcome(error, static_cast<int>(received));
}

int SENDTO(SOCKET handle, const char* data, int length, int flags, const winsock::sockaddr* to, int toLength) {
  if (to == nullptr) return SEND(handle, data, length, flags);
  if (NotStarted()) return winsock::kSocketError;
  if (const int error = CheckTransfer(data, length, flags, 0)) return Fail(error);
  nx::net::Endpoint remote;
  if (const int error = nx::socket_shim::EndpointOf(to, toLength, remote)) return Fail(error);
  if (remote.address == nx::net::kAnyAddress) return Fail(WSAEADDRNOTAVAIL);
  BorrowedSocket socket(handle);
  std::size_t sent = 0;
  const int error = socket->SendTo(remote, data, static_cast<std::size_t>(length), sent);
  return Outcome(error, static_cast<int>(sent));
}

int RECVFROM(SOCKET handle, char* buffer, int length, int flags, winsock::sockaddr* from, int* fromLength) {
  if (NotStarted()) return winsock::kSocketError;
  if (const int error = CheckTransfer(buffer, length, flags, 0)) return Fail(error);
  if (from != nullptr && (fromLength == nullptr || *fromLength < static_cast<int>(sizeof(winsock::sockaddr_in)))) {
    return Fail(WSAEFAULT);
  }
  BorrowedSocket socket(handle);
  std::size_t received = 0;
  nx::net::Endpoint sender;
  const int error = socket->ReceiveFrom(buffer, static_cast<std::size_t>(length), received, sender);
  // A datagram too large for the buffer fills it and still names its sender.
  if (error == 0 || error == WSAEMSGSIZE) nx::socket_shim::StoreEndpoint(sender, from, fromLength);
  return Outcome(error, static_cast<int>(received));
}
