// The connected sockets of this process, by descriptor, for code that must cut a connection
// it does not own the socket of (a database driver's). A socket is named by its descriptor
// and its inode together, so that a descriptor closed and reused meanwhile is told apart.
#pragma once

#include <sys/types.h>

#include <set>
#include <utility>

namespace nx::net {

using ProcessSocket = std::pair<int, ino_t>;

// Every socket of the process that has a peer.
std::set<ProcessSocket> ConnectedSockets();
// Shuts both directions of the socket down when the descriptor still names it, so that
// calls blocked on it return at once; false when it no longer does.
bool ShutdownSocket(const ProcessSocket& socket);

}  // namespace nx::net
