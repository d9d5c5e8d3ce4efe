#include "wrappers/socket_shim/socket_access.h"

#include <climits>
#include <cstring>

#include "platform/bytes/byte_order.h"
#include "platform/net/socket_errors.h"

namespace nx::socket_shim {
namespace {

template <typename Network>
auto ToHost(Network network) {
  std::uint8_t bytes[sizeof(Network)];
  std::memcpy(bytes, &network, sizeof bytes);
  return bytes::LoadUnsigned<bytes::ByteOrder::Big, bytes::UnsignedFor<Network>>(bytes);
}

template <typename Network, typename Host>
Network ToNetwork(Host host) {
  std::uint8_t bytes[sizeof(Network)];
  bytes::StoreUnsigned<bytes::ByteOrder::Big>(static_cast<bytes::UnsignedFor<Network>>(host), bytes);
  Network network;
  std::memcpy(&network, bytes, sizeof network);
  return network;
}

int DescriptorOf(winsock::SOCKET handle) {
  return handle <= static_cast<winsock::SOCKET>(INT_MAX) ? static_cast<int>(handle) : -1;
}

}  // namespace

BorrowedSocket::BorrowedSocket(winsock::SOCKET handle) : m_socket(DescriptorOf(handle)) {}

BorrowedSocket::~BorrowedSocket() { m_socket.Release(); }

winsock::SOCKET HandleOf(net::Socket& socket) { return static_cast<winsock::SOCKET>(socket.Release()); }

std::uint32_t NetworkToHost32(ULONG network) { return ToHost(network); }
ULONG HostToNetwork32(std::uint32_t host) { return ToNetwork<ULONG>(host); }
std::uint16_t NetworkToHost16(USHORT network) { return ToHost(network); }
USHORT HostToNetwork16(std::uint16_t host) { return ToNetwork<USHORT>(host); }

int EndpointOf(const winsock::sockaddr* address, int length, net::Endpoint& endpoint) {
  if (address == nullptr || length < static_cast<int>(sizeof(winsock::sockaddr_in))) return WSAEFAULT;
  winsock::sockaddr_in in;
  std::memcpy(&in, address, sizeof in);
  if (in.sin_family != winsock::kWsAfInet) return WSAEAFNOSUPPORT;
  endpoint = {NetworkToHost32(in.sin_addr.s_addr), NetworkToHost16(in.sin_port)};
  return 0;
}

int StoreEndpoint(const net::Endpoint& endpoint, winsock::sockaddr* address, int* length) {
  if (address == nullptr) return 0;
  if (length == nullptr || *length < static_cast<int>(sizeof(winsock::sockaddr_in))) return WSAEFAULT;
  winsock::sockaddr_in in{};
  in.sin_family = winsock::kWsAfInet;
  in.sin_port = HostToNetwork16(endpoint.port);
  in.sin_addr.s_addr = HostToNetwork32(endpoint.address);
  std::memcpy(address, &in, sizeof in);
  *length = sizeof in;
  return 0;
}

}  // namespace nx::socket_shim
