// Creating, binding, connecting, listening, accepting, closing and setting up sockets.
#include <cstring>

#include "platform/net/socket_errors.h"
#include "wrappers/socket_shim/shim_exports.h"
#include "wrappers/socket_shim/shim_state.h"
#include "wrappers/socket_shim/socket_access.h"

namespace {

using nx::socket_shim::BorrowedSocket;
using nx::socket_shim::Fail;
using nx::socket_shim::NotStarted;
using nx::socket_shim::Outcome;

// The protocol of a socket type; 0 for a combination that does not exist.
int ProtocolOf(int type, int protocol, nx::net::Protocol& chosen) {
  if (type == winsock::kWsSockStream && (protocol == 0 || protocol == winsock::kWsIpprotoTcp)) {
    chosen = nx::net::Protocol::Tcp;
    return 0;
  }
  if (type == winsock::kWsSockDgram && (protocol == 0 || protocol == winsock::kWsIpprotoUdp)) {
    chosen = nx::net::Protocol::Udp;
    return 0;
  }
  if (type != winsock::kWsSockStream && type != winsock::kWsSockDgram) return WSAESOCKTNOSUPPORT;
  return WSAEPROTONOSUPPORT;
}

// A switch option's value: Windows Sockets reads an int, or a single byte when the caller
// passes one.
bool SwitchValue(const char* value, int length, int& on) {
  if (value == nullptr || length < 1) return false;
  if (length < static_cast<int>(sizeof(int))) {
    on = value[0];
    return true;
  }
  std::memcpy(&on, value, sizeof on);
  return true;
}

int SocketLevelOption(BorrowedSocket& socket, int option, const char* value, int length) {
  using nx::net::SocketOption;
  if (option == winsock::kWsSoLinger) {
    if (value == nullptr || length < static_cast<int>(sizeof(winsock::linger))) return WSAEFAULT;
    winsock::linger setting;
    std::memcpy(&setting, value, sizeof setting);
    return socket->SetOption(SocketOption::Linger, setting.l_onoff != 0 ? setting.l_linger : -1);
  }
  int number = 0;
  if (!SwitchValue(value, length, number)) return WSAEFAULT;
  switch (option) {
    case winsock::kWsSoReuseAddr:
      return socket->SetOption(SocketOption::ReuseAddress, number);
    case winsock::kWsSoKeepAlive:
      return socket->SetOption(SocketOption::KeepAlive, number);
    case winsock::kWsSoBroadcast:
      return socket->SetOption(SocketOption::Broadcast, number);
    case winsock::kWsSoSndBuf:
      return socket->SetOption(SocketOption::SendBufferSize, number);
    case winsock::kWsSoRcvBuf:
      return socket->SetOption(SocketOption::ReceiveBufferSize, number);
    default:
      return WSAENOPROTOOPT;
  }
}

}  // namespace

SOCKET SOCKETVW(int family, int type, int protocol) {
  if (NotStarted()) return winsock::kInvalidSocket;
  if (family != winsock::kWsAfInet) {
    Fail(WSAEAFNOSUPPORT);
    return winsock::kInvalidSocket;
  }
  nx::net::Protocol chosen;
  int error = ProtocolOf(type, protocol, chosen);
  nx::net::Socket socket;
  if (error == 0) error = nx::net::Socket::Create(chosen, socket);
  if (error != 0) {
    Fail(error);
    return winsock::kInvalidSocket;
  }
  return nx::socket_shim::HandleOf(socket);
}

int CLOSESOCKET(SOCKET handle) {
  if (NotStarted()) return winsock::kSocketError;
  BorrowedSocket socket(handle);
  if (!socket->IsOpen()) return Fail(WSAENOTSOCK);
  nx::socket_shim::ForgetSocket(handle);
  nx::net::Socket owned(socket->Release());
  return Outcome(owned.Close());
}

int BIND(SOCKET handle, const winsock::sockaddr* address, int length) {
  if (NotStarted()) return winsock::kSocketError;
  nx::net::Endpoint local;
  const int error = nx::socket_shim::EndpointOf(address, length, local);
  if (error != 0) return Fail(error);
  BorrowedSocket socket(handle);
  return Outcome(socket->Bind(local));
}

int CONNECT(SOCKET handle, const winsock::sockaddr* address, int length) {
  if (NotStarted()) return winsock::kSocketError;
  nx::net::Endpoint remote;
  const int error = nx::socket_shim::EndpointOf(address, length, remote);
  if (error != 0) return Fail(error);
  // Windows Sockets refuses the "any" address as a destination.
  if (remote.address == nx::net::kAnyAddress) return Fail(WSAEADDRNOTAVAIL);
  BorrowedSocket socket(handle);
  return Outcome(socket->StartConnect(remote));
}

int LISTEN(SOCKET handle, int backlog) {
  if (NotStarted()) return winsock::kSocketError;
  BorrowedSocket socket(handle);
  return Outcome(socket->Listen(backlog));
}

SOCKET ACCEPT(SOCKET handle, winsock::sockaddr* address, int* length) {
  if (NotStarted()) return winsock::kInvalidSocket;
  if (address != nullptr && (length == nullptr || *length < static_cast<int>(sizeof(winsock::sockaddr_in)))) {
    Fail(WSAEFAULT);
    return winsock::kInvalidSocket;
  }
  BorrowedSocket socket(handle);
  // A non-blocking socket answers at once; a blocking one waits for a connection.
  const bool nonBlocking = nx::socket_shim::IsNonBlocking(handle);
  nx::net::Socket connection;
  nx::net::Endpoint peer;
  int error = socket->Accept(connection, &peer, nonBlocking ? nx::net::Timeout{0} : nx::net::kNoTimeLimit, nullptr);
  if (error == WSAETIMEDOUT && nonBlocking) error = WSAEWOULDBLOCK;
  if (error != 0) {
    Fail(error);
    return winsock::kInvalidSocket;
  }
  nx::socket_shim::StoreEndpoint(peer, address, length);
  return nx::socket_shim::HandleOf(connection);
}

int SETSOCKOPT(SOCKET handle, int level, int option, const char* value, int length) {
  if (NotStarted()) return winsock::kSocketError;
  BorrowedSocket socket(handle);
  if (level == winsock::kWsSolSocket) return Outcome(SocketLevelOption(socket, option, value, length));
  if (level == winsock::kWsIpprotoTcp && option == winsock::kWsTcpNoDelay) {
    int on = 0;
    if (!SwitchValue(value, length, on)) return Fail(WSAEFAULT);
    return Outcome(socket->SetOption(nx::net::SocketOption::NoDelay, on));
  }
  return Fail(level == winsock::kWsIpprotoTcp ? WSAENOPROTOOPT : WSAEINVAL);
}

int IOCTLSOCKET(SOCKET handle, LONG command, ULONG* argument) {
  if (NotStarted()) return winsock::kSocketError;
  if (argument == nullptr) return Fail(WSAEFAULT);
  BorrowedSocket socket(handle);
  if (command == winsock::kWsFionbio) {
    const bool on = *argument != 0;
    const int error = socket->SetNonBlocking(on);
    if (error == 0) nx::socket_shim::SetNonBlocking(handle, on);
    return Outcome(error);
  }
  if (command == winsock::kWsFionread) {
    std::size_t count = 0;
    const int error = socket->BytesAvailable(count);
    if (error == 0) *argument = static_cast<ULONG>(count);
    return Outcome(error);
  }
  return Fail(WSAEINVAL);
}
