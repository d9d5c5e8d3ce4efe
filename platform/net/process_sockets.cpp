/*
 * Lists the sockets of this process that have a peer, as pairs of descriptor and inode, and lets a
 * caller query or shut down one of them later. ConnectedSockets builds the pairs from
 * /proc/self/fd; the other functions read the inode again through SocketInode and give up when it
 * differs from the pair's. No state is kept between calls.
 */
#include "platform/net/process_sockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace nx::net {
namespace {

// Read from the descriptor's entry in /proc ("socket:[inode]") rather than through the
// descriptor: the census looks at descriptors that other threads open and close, and the
// entry names what the descriptor is now without using it.
ino_t SocketInode(int descriptor) {
  const std::string entry = "/proc/self/fd/" + std::to_string(descriptor);
  char target[64] = {};
  // readlink adds no terminator, so the returned length bounds the view. A failed call gives an
  // empty view, which the prefix test turns into 0, the result for "not a socket".
  const ssize_t length = ::readlink(entry.c_str(), target, sizeof target - 1);
  constexpr std::string_view kPrefix = "socket:[";
  const std::string_view text(target, length > 0 ? static_cast<size_t>(length) : 0);
  if (!text.starts_with(kPrefix) || !text.ends_with(']')) return 0;
  ino_t inode = 0;
  // "socket:[48213]" has 14 characters, so 14 - 8 - 1 = 5 digits remain.
  const auto digits = text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), inode);
  return error == std::errc() && end == digits.data() + digits.size() ? inode : 0;
}

// getpeername fails for listening and unconnected sockets, which keeps them out of the census.
bool HasPeer(int descriptor) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  return ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

}  // namespace

std::set<ProcessSocket> ConnectedSockets() {
  std::set<ProcessSocket> sockets;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return sockets;
  std::vector<int> descriptors;
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long descriptor = ::strtol(entry->d_name, &end, 10);
    // "." and ".." have no digits, so end stays at the start of the name. The listing also holds
    // the descriptor opendir itself uses, which closedir is about to end.
    if (end != entry->d_name && *end == 0 && descriptor != ::dirfd(folder))
      descriptors.push_back(static_cast<int>(descriptor));
  }
  ::closedir(folder);
  for (const int descriptor : descriptors) {
    const ino_t inode = SocketInode(descriptor);
    if (inode != 0 && HasPeer(descriptor)) sockets.emplace(descriptor, inode);
  }
  return sockets;
}

std::optional<uint64_t> ReceivedBytes(const ProcessSocket& socket) {
  if (socket.first < 0 || SocketInode(socket.first) != socket.second) return std::nullopt;
  tcp_info info{};
  socklen_t length = sizeof info;
  // The kernel sets length to the bytes it filled in. If its tcp_info ends before this field, the
  // zero from the initialiser must not pass for a count.
  if (::getsockopt(socket.first, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
      length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
    return std::nullopt;
  return info.tcpi_bytes_received;
}

std::optional<SocketPeer> PeerOf(const ProcessSocket& socket) {
  if (socket.first < 0 || SocketInode(socket.first) != socket.second) return std::nullopt;
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(socket.first, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return std::nullopt;
  SocketPeer result;
  if (peer.ss_family == AF_INET) {
    const auto& address = reinterpret_cast<const sockaddr_in&>(peer);
    result.ipv4 = ntohl(address.sin_addr.s_addr);
    result.port = ntohs(address.sin_port);
    return result;
  }
  if (peer.ss_family != AF_INET6) return std::nullopt;
  const auto& address = reinterpret_cast<const sockaddr_in6&>(peer);
  // A mapped address keeps its IPv4 part in bytes 12 to 15: 7F 00 00 01 gives 0x7F000001. For
  // other IPv6 peers ipv4 stays empty and only the port is filled in.
  if (IN6_IS_ADDR_V4MAPPED(&address.sin6_addr)) {
    uint32_t mapped = 0;
    std::memcpy(&mapped, &address.sin6_addr.s6_addr[12], sizeof mapped);
    result.ipv4 = ntohl(mapped);
  }
  result.port = ntohs(address.sin6_port);
  return result;
}

// The descriptor stays open after the shutdown, so closing it is still its owner's task.
bool ShutdownSocket(const ProcessSocket& socket) {
  if (socket.first < 0 || SocketInode(socket.first) != socket.second) return false;
  return ::shutdown(socket.first, SHUT_RDWR) == 0;
}

}  // namespace nx::net
