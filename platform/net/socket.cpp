/*
 * Implements the Socket operations on Linux system calls and reports failures as Winsock codes
 * translated from errno. Operations with a time limit go through WhenReady, which waits for
 * readiness and repeats an attempt until it gives something other than WSAEWOULDBLOCK. The
 * attempts themselves must not block: sends and receives pass MSG_DONTWAIT, while Accept and
 * Connect switch the socket's mode with NonBlockingScope. The only state of a Socket is its
 * descriptor, where -1 means not open, and addresses change between host and network byte order at
 * the system call boundary.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/net/socket_errors.h"

namespace nx::net {

namespace {

// Call this directly after the failed call, before another call can overwrite errno.
int LastError() { return WsaErrorFromErrno(errno); }

sockaddr_in ToSockaddr(const Endpoint& endpoint) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(endpoint.port);
  a.sin_addr.s_addr = htonl(endpoint.address);
  return a;
}

Endpoint FromSockaddr(const sockaddr_in& a) { return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)}; }

// Repeats a system call that a signal interrupted.
template <class Call>
auto Resumed(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

int SetStatusFlag(int fd, bool nonBlocking) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return LastError();
  const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  // The second call is skipped when the mode is already as wanted. The other status flags are
  // carried over, because F_SETFL replaces the whole set.
  if (wanted != flags && fcntl(fd, F_SETFL, wanted) < 0) return LastError();
  return 0;
}

// Makes a descriptor non-blocking for the life of the scope and then restores its mode, so
// that a waiting operation never blocks in the call that follows a readiness report.
class NonBlockingScope {
 public:
  // Callers check Error() before they go on, since after a failure the socket may still be
  // blocking. O_NONBLOCK belongs to the open file and not to a single call, so the mode holds for
  // every user of the socket while the scope lives.
  explicit NonBlockingScope(int fd) : m_fd(fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) {
      m_error = LastError();
      return;
    }
    m_wasBlocking = (flags & O_NONBLOCK) == 0;
    if (m_wasBlocking) m_error = SetStatusFlag(fd, true);
  }
  ~NonBlockingScope() {
    // Restores only what the constructor changed: a socket that was non-blocking before stays so,
    // and a failed switch has nothing to undo.
    if (m_wasBlocking && m_error == 0) SetStatusFlag(m_fd, false);
  }
  NonBlockingScope(const NonBlockingScope&) = delete;
  NonBlockingScope& operator=(const NonBlockingScope&) = delete;

  int Error() const { return m_error; }

 private:
  int m_fd;
  bool m_wasBlocking = false;
  int m_error = 0;
};

// Waits until fd is ready and then makes one attempt, which returns 0 or a Winsock code;
// tries again while the attempt reports WSAEWOULDBLOCK.
template <class Attempt>
int WhenReady(int fd, Direction direction, Timeout timeout, const WakeEvent* wake, Attempt attempt) {
  int result = 0;
  int error = 0;
  const PollResult waited = WaitAndAttempt(fd, direction, timeout, wake, error, [&] {
    result = attempt();
    return result != WSAEWOULDBLOCK;
  });
  switch (waited) {
    case PollResult::Ready:
      return result;
    case PollResult::TimedOut:
      return WSAETIMEDOUT;
    case PollResult::Woken:
      return WSAEINTR;
    case PollResult::Failed:
      break;
  }
  // Only a failed wait gets here, and error then holds an errno value, which needs translating
  // like the others.
  return WsaErrorFromErrno(error);
}

// Received is cleared first, so it is 0 on each failure as well as at the end of a stream; the
// return value tells the two apart.
int ReceiveOnce(int fd, void* buffer, std::size_t size, std::size_t& received, int flags) {
  received = 0;
  const ssize_t n = Resumed([&] { return recv(fd, buffer, size, flags); });
  if (n < 0) return LastError();
  received = static_cast<std::size_t>(n);
  return 0;
}

// Uses recvmsg because its msg_flags tell whether the datagram was cut off. A 1500-byte datagram
// read into 512 bytes gives received = 512 and WSAEMSGSIZE, so the buffer contents are usable
// despite the error code.
int ReceiveDatagram(int fd, void* buffer, std::size_t size, std::size_t& received, Endpoint& from, int flags) {
  received = 0;
  sockaddr_in sender{};
  iovec part{buffer, size};
  msghdr message{};
  message.msg_name = &sender;
  message.msg_namelen = sizeof sender;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  const ssize_t n = Resumed([&] { return recvmsg(fd, &message, flags); });
  if (n < 0) return LastError();
  received = static_cast<std::size_t>(n);
  // The kernel updates msg_namelen to the length of the sender's address. Without a full IPv4
  // address, from is reset rather than left with an earlier sender.
  const bool fromIPv4 = message.msg_namelen >= sizeof sender && sender.sin_family == AF_INET;
  from = fromIPv4 ? FromSockaddr(sender) : Endpoint{};
  return (message.msg_flags & MSG_TRUNC) != 0 ? WSAEMSGSIZE : 0;
}

int SetIntOption(int fd, int level, int name, int value) {
  return setsockopt(fd, level, name, &value, sizeof value) < 0 ? LastError() : 0;
}

using AddressQuery = int (*)(int, sockaddr*, socklen_t*);

int QueryEndpoint(int fd, AddressQuery query, Endpoint& endpoint) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (query(fd, reinterpret_cast<sockaddr*>(&storage), &length) < 0) return LastError();
  // The storage has room for other address families, so the family is checked before the cast. On
  // failure endpoint keeps its old value.
  if (storage.ss_family != AF_INET) return WSAEAFNOSUPPORT;
  endpoint = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(&storage));
  return 0;
}

}  // namespace

int Socket::Create(Protocol protocol, Socket& out) {
  const int type = protocol == Protocol::Tcp ? SOCK_STREAM : SOCK_DGRAM;
  // SOCK_CLOEXEC sets the flag in the same step as the creation, so a program started from another
  // thread at that moment cannot inherit the descriptor.
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return LastError();
  // The move assignment closes a socket that out held before; on failure out is not touched.
  out = Socket(fd);
  return 0;
}

Socket::~Socket() { Close(); }

// Leaves the source not open, so that exactly one of the two objects closes the descriptor.
Socket::Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this test, assigning a socket to itself would close its descriptor and leave it not
  // open.
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

int Socket::Release() { return std::exchange(m_fd, -1); }

int Socket::Close() {
  if (!IsOpen()) return 0;
  // The descriptor is released even when close reports an error, so it is never retried.
  return close(std::exchange(m_fd, -1)) < 0 ? LastError() : 0;
}

int Socket::SetOption(SocketOption option, int value) {
  if (!IsOpen()) return WSAENOTSOCK;
  // Switch options are passed as 0 or 1; sizes, times and the hop count below use value itself.
  const int on = value != 0 ? 1 : 0;
  switch (option) {
    case SocketOption::ReuseAddress:
      return SetIntOption(m_fd, SOL_SOCKET, SO_REUSEADDR, on);
    case SocketOption::NoDelay:
      return SetIntOption(m_fd, IPPROTO_TCP, TCP_NODELAY, on);
    case SocketOption::Broadcast:
      return SetIntOption(m_fd, SOL_SOCKET, SO_BROADCAST, on);
    case SocketOption::KeepAlive:
      return SetIntOption(m_fd, SOL_SOCKET, SO_KEEPALIVE, on);
    case SocketOption::ReceiveBufferSize:
      return SetIntOption(m_fd, SOL_SOCKET, SO_RCVBUF, value);
    case SocketOption::SendBufferSize:
      return SetIntOption(m_fd, SOL_SOCKET, SO_SNDBUF, value);
    case SocketOption::Linger: {
      // The first field is the switch, the second the seconds: -1 gives {0, 0}, 0 gives {1, 0} and
      // 5 gives {1, 5}.
      const linger setting{value >= 0 ? 1 : 0, value >= 0 ? value : 0};
      return setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &setting, sizeof setting) < 0 ? LastError() : 0;
    }
    case SocketOption::ReceiveTimeout: {
      const int ms = value > 0 ? value : 0;
      // Split into seconds and microseconds: 1500 ms gives {1, 500000}. Negative values were
      // turned into 0 above, which means no limit.
      const timeval limit{ms / 1000, (ms % 1000) * 1000};
      return setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) < 0 ? LastError() : 0;
    }
    case SocketOption::MulticastTtl:
      return SetIntOption(m_fd, IPPROTO_IP, IP_MULTICAST_TTL, value);
    case SocketOption::MulticastLoop:
      return SetIntOption(m_fd, IPPROTO_IP, IP_MULTICAST_LOOP, on);
  }
  // Reached only for a value that none of the cases names.
  return WSAENOPROTOOPT;
}

namespace {

// Joining and leaving differ only in option. A membership is identified by group and interface, so
// leave with the same pair that was used to join.
int ChangeMembership(int fd, int option, std::uint32_t group, std::uint32_t interfaceAddress) {
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = htonl(group);
  membership.imr_interface.s_addr = htonl(interfaceAddress);
  return setsockopt(fd, IPPROTO_IP, option, &membership, sizeof membership) < 0 ? LastError() : 0;
}

}  // namespace

int Socket::JoinGroup(std::uint32_t group, std::uint32_t interfaceAddress) {
  return IsOpen() ? ChangeMembership(m_fd, IP_ADD_MEMBERSHIP, group, interfaceAddress) : WSAENOTSOCK;
}

int Socket::LeaveGroup(std::uint32_t group, std::uint32_t interfaceAddress) {
  return IsOpen() ? ChangeMembership(m_fd, IP_DROP_MEMBERSHIP, group, interfaceAddress) : WSAENOTSOCK;
}

int Socket::SetMulticastInterface(std::uint32_t interfaceAddress) {
  if (!IsOpen()) return WSAENOTSOCK;
  in_addr address{};
  address.s_addr = htonl(interfaceAddress);
  return setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof address) < 0 ? LastError() : 0;
}

int Socket::SetNonBlocking(bool on) { return IsOpen() ? SetStatusFlag(m_fd, on) : WSAENOTSOCK; }

// Port 0 lets the system choose a free port, which LocalEndpoint then reports.
int Socket::Bind(const Endpoint& local) {
  if (!IsOpen()) return WSAENOTSOCK;
  const sockaddr_in address = ToSockaddr(local);
  return bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 ? LastError() : 0;
}

int Socket::Listen(int backlog) {
  if (!IsOpen()) return WSAENOTSOCK;
  return listen(m_fd, backlog) < 0 ? LastError() : 0;
}

int Socket::Accept(Socket& connection, Endpoint* peer, Timeout timeout, const WakeEvent* wake) {
  if (!IsOpen()) return WSAENOTSOCK;
  // Another thread or process may take the connection between the readiness report and accept4,
  // which would then block past the time limit and the wake event on a blocking socket.
  const NonBlockingScope nonBlocking(m_fd);
  if (nonBlocking.Error() != 0) return nonBlocking.Error();
  return WhenReady(m_fd, Direction::Read, timeout, wake, [&] {
    sockaddr_in address{};
    // Length is both input and output of accept4, so it is set anew for each attempt.
    socklen_t length = sizeof address;
    auto* name = reinterpret_cast<sockaddr*>(&address);
    const int fd = Resumed([&] { return accept4(m_fd, name, &length, SOCK_CLOEXEC); });
    if (fd < 0) {
      // A connection that was reset before it could be taken leaves nothing to accept.
      return errno == ECONNABORTED ? WSAEWOULDBLOCK : LastError();
    }
    // Closes a socket that connection held before. Connection and peer are written only on
    // success.
    connection = Socket(fd);
    if (peer != nullptr) *peer = FromSockaddr(address);
    return 0;
  });
}

// On a blocking socket connect itself waits, without regard to a time limit or wake event; Connect
// therefore switches the mode first.
int Socket::StartConnect(const Endpoint& remote) {
  if (!IsOpen()) return WSAENOTSOCK;
  const sockaddr_in address = ToSockaddr(remote);
  if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  // An interrupted connect goes on in the background, like one that is in progress.
  if (errno == EINPROGRESS || errno == EINTR) return WSAEWOULDBLOCK;
  return LastError();
}

int Socket::FinishConnect(Timeout timeout, const WakeEvent* wake) {
  if (!IsOpen()) return WSAENOTSOCK;
  // Writability only says that the attempt has ended, not how, so the outcome is read from
  // SO_ERROR.
  return WhenReady(m_fd, Direction::Write, timeout, wake, [&] {
    int failure = 0;
    socklen_t length = sizeof failure;
    // Reading SO_ERROR also clears it, so the reason for a failure can be fetched only once.
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &failure, &length) < 0) return LastError();
    if (failure != 0) return WsaErrorFromErrno(failure);
    // An unconnected socket is writable too: make sure a connection exists.
    Endpoint peer;
    return PeerEndpoint(peer);
  });
}

int Socket::Connect(const Endpoint& remote, Timeout timeout, const WakeEvent* wake) {
  if (!IsOpen()) return WSAENOTSOCK;
  // Covers both steps, and restores the mode after a timeout or wake-up too, while the connection
  // may still be under way.
  const NonBlockingScope nonBlocking(m_fd);
  if (nonBlocking.Error() != 0) return nonBlocking.Error();
  const int started = StartConnect(remote);
  return started == WSAEWOULDBLOCK ? FinishConnect(timeout, wake) : started;
}

int Socket::Send(const void* data, std::size_t size, std::size_t& sent, SendMode mode) {
  sent = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  // MSG_NOSIGNAL turns a write to a broken connection into EPIPE instead of the SIGPIPE signal,
  // which would end the process by default.
  const int flags = MSG_NOSIGNAL | (mode == SendMode::NoWait ? MSG_DONTWAIT : 0);
  const ssize_t n = Resumed([&] { return send(m_fd, data, size, flags); });
  if (n < 0) return LastError();
  sent = static_cast<std::size_t>(n);
  return 0;
}

int Socket::SendAll(const void* data, std::size_t size, std::size_t& sent, Timeout timeout, const WakeEvent* wake) {
  sent = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  // With nothing to send, waiting for room could only delay the call or make it time out.
  if (size == 0) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return WhenReady(m_fd, Direction::Write, timeout, wake, [&] {
    // Sent carries the progress from one attempt to the next: if 4000 of 10000 bytes fit at first,
    // the next send starts at offset 4000 with 6000 left.
    const ssize_t n = Resumed([&] { return send(m_fd, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT); });
    if (n < 0) return LastError();  // EAGAIN gives WSAEWOULDBLOCK: wait for room
    sent += static_cast<std::size_t>(n);
    // WSAEWOULDBLOCK here only asks WhenReady for another round and does not reach the caller.
    // After a timeout, wake-up or failure, sent still counts the bytes already handed over.
    return sent < size ? WSAEWOULDBLOCK : 0;
  });
}

// Follows the socket's blocking mode, as no MSG_DONTWAIT is passed.
int Socket::SendTo(const Endpoint& to, const void* data, std::size_t size, std::size_t& sent) {
  sent = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  const sockaddr_in address = ToSockaddr(to);
  const ssize_t n = Resumed([&] {
    return sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  });
  if (n < 0) return LastError();
  sent = static_cast<std::size_t>(n);
  return 0;
}

int Socket::Receive(void* buffer, std::size_t size, std::size_t& received, ReceiveMode mode) {
  received = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  // Peek leaves the data in the queue for the next receive, but still waits for it on a blocking
  // socket.
  const int flags = mode == ReceiveMode::Peek ? MSG_PEEK : mode == ReceiveMode::NoWait ? MSG_DONTWAIT : 0;
  return ReceiveOnce(m_fd, buffer, size, received, flags);
}

int Socket::Receive(void* buffer, std::size_t size, std::size_t& received, Timeout timeout, const WakeEvent* wake) {
  received = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  // MSG_DONTWAIT keeps the receive from blocking when the reported data is gone by then; WhenReady
  // goes back to waiting for the time that is left.
  return WhenReady(m_fd, Direction::Read, timeout, wake,
                   [&] { return ReceiveOnce(m_fd, buffer, size, received, MSG_DONTWAIT); });
}

int Socket::ReceiveFrom(void* buffer, std::size_t size, std::size_t& received, Endpoint& from) {
  received = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  return ReceiveDatagram(m_fd, buffer, size, received, from, 0);
}

int Socket::ReceiveFrom(void* buffer, std::size_t size, std::size_t& received, Endpoint& from, Timeout timeout,
                        const WakeEvent* wake) {
  received = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  // A truncated datagram ends the wait with WSAEMSGSIZE, since only WSAEWOULDBLOCK leads to
  // another attempt.
  return WhenReady(m_fd, Direction::Read, timeout, wake,
                   [&] { return ReceiveDatagram(m_fd, buffer, size, received, from, MSG_DONTWAIT); });
}

// On a UDP socket this is the size of the next datagram, not the sum of those queued, and 0 may
// also mean an empty datagram.
int Socket::BytesAvailable(std::size_t& count) const {
  count = 0;
  if (!IsOpen()) return WSAENOTSOCK;
  int pending = 0;
  if (ioctl(m_fd, FIONREAD, &pending) < 0) return LastError();
  count = static_cast<std::size_t>(pending);
  return 0;
}

// Ends the traffic but keeps the descriptor, which Close or the destructor still has to release.
int Socket::Shutdown(ShutdownHow how) {
  if (!IsOpen()) return WSAENOTSOCK;
  const int which = how == ShutdownHow::Receive ? SHUT_RD : how == ShutdownHow::Send ? SHUT_WR : SHUT_RDWR;
  return shutdown(m_fd, which) < 0 ? LastError() : 0;
}

int Socket::LocalEndpoint(Endpoint& local) const {
  return IsOpen() ? QueryEndpoint(m_fd, getsockname, local) : WSAENOTSOCK;
}

// Fails on a socket without a connection, which FinishConnect uses as its last check.
int Socket::PeerEndpoint(Endpoint& peer) const {
  return IsOpen() ? QueryEndpoint(m_fd, getpeername, peer) : WSAENOTSOCK;
}

}  // namespace nx::net
