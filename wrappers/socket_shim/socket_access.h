// The wrapper's socket handles are the system's descriptors: each export borrows the
// platform socket of a handle for the length of its call. Also the conversion between the
// Windows Sockets address shapes and platform endpoints.
#pragma once

#include <cstdint>

#include "common/contract/winsock_api.h"
#include "platform/net/socket.h"

namespace nx::socket_shim {

// The platform socket of a handle for one call; the descriptor stays open afterwards. A
// handle that is no descriptor gives a socket that is not open (its operations answer
// WSAENOTSOCK).
class BorrowedSocket {
 public:
  explicit BorrowedSocket(winsock::SOCKET handle);
  ~BorrowedSocket();
  BorrowedSocket(const BorrowedSocket&) = delete;
  BorrowedSocket& operator=(const BorrowedSocket&) = delete;

  net::Socket* operator->() { return &m_socket; }

 private:
  net::Socket m_socket;
};

// Hands a socket's descriptor out as a handle.
winsock::SOCKET HandleOf(net::Socket& socket);

// Network byte order (as the value sits in memory) to and from host order.
std::uint32_t NetworkToHost32(ULONG network);
ULONG HostToNetwork32(std::uint32_t host);
std::uint16_t NetworkToHost16(USHORT network);
USHORT HostToNetwork16(std::uint16_t host);

// The endpoint of an IPv4 socket address: 0, WSAEFAULT (null or shorter than a
// sockaddr_in) or WSAEAFNOSUPPORT (another family).
int EndpointOf(const winsock::sockaddr* address, int length, net::Endpoint& endpoint);
// Stores an endpoint where the caller asked for one (address null: nothing); WSAEFAULT
// when the room the length gives is too small. The length becomes the size stored.
int StoreEndpoint(const net::Endpoint& endpoint, winsock::sockaddr* address, int* length);

}  // namespace nx::socket_shim
