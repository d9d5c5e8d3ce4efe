// The connected sockets of this process, by descriptor, for code that must cut a connection
// it does not own the socket of (a database driver's). A socket is named by its descriptor
// and its inode together, so that a descriptor closed and reused meanwhile is told apart.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace nx::net {

using ProcessSocket = std::pair<int, ino_t>;

// Every socket of the process that has a peer.
std::set<ProcessSocket> ConnectedSockets();
// How many bytes of data a TCP socket has received so far, when the descriptor still names
// it; nothing for another kind of socket.
std::optional<uint64_t> ReceivedBytes(const ProcessSocket& socket);
// The peer of an IP socket: its port and, for IPv4 (also an IPv4 address mapped into IPv6),
// its address in host byte order.
struct SocketPeer {
  std::optional<uint32_t> ipv4;
  uint16_t port = 0;
};
// The socket's peer when the descriptor still names it; nothing for a socket of another kind.
std::optional<SocketPeer> PeerOf(const ProcessSocket& socket);
// Shuts both directions of the socket down when the descriptor still names it, so that
// calls blocked on it return at once; false when it no longer does.
bool ShutdownSocket(const ProcessSocket& socket);

}  // namespace nx::net
