// A thin owner of one IPv4 BSD socket, with the operations the socket wrapper and the driver
// framework build on. Every operation returns 0 or a Winsock error code (socket_errors.h);
// on a socket that is not open it returns WSAENOTSOCK. Sends never raise SIGPIPE: a broken
// connection comes back as an error code. Waiting operations take a time limit and an
// optional wake event (io_wait.h) and return WSAETIMEDOUT when the time is up and WSAEINTR
// when woken. Calls interrupted by a signal are resumed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net/io_wait.h"

namespace nx::net {

// An IPv4 address and port, both in host byte order.
struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

inline constexpr std::uint32_t kAnyAddress = 0;
inline constexpr std::uint32_t kLoopbackAddress = 0x7F000001;

enum class Protocol { Udp, Tcp };

// Options that SetOption takes; value is a switch (0 off, otherwise on) unless noted.
enum class SocketOption {
  ReuseAddress,       // SO_REUSEADDR
  NoDelay,            // TCP_NODELAY: Nagle's algorithm off
  Broadcast,          // SO_BROADCAST
  KeepAlive,          // SO_KEEPALIVE
  ReceiveBufferSize,  // SO_RCVBUF, bytes
  SendBufferSize,     // SO_SNDBUF, bytes
  Linger,             // SO_LINGER: negative = off, otherwise seconds (0 = reset on close)
  // SO_RCVTIMEO: milliseconds a receive in blocking mode waits (0 = no limit); one that runs
  // out gives WSAEWOULDBLOCK.
  ReceiveTimeout,
  MulticastTtl,   // IP_MULTICAST_TTL: the hops a multicast datagram sent may take (0-255)
  MulticastLoop,  // IP_MULTICAST_LOOP: multicast datagrams sent come back to this host's members
};

enum class ShutdownHow { Receive, Send, Both };
// NoWait consumes what is there and never waits, whatever the socket's blocking mode.
enum class ReceiveMode { Consume, Peek, NoWait };
// NoWait sends what fits and never waits, whatever the socket's blocking mode.
enum class SendMode { AsSocket, NoWait };

class Socket {
 public:
  // Creates a TCP (stream) or UDP (datagram) socket; out is replaced on success.
  static int Create(Protocol protocol, Socket& out);

  Socket() = default;
  explicit Socket(int fd) : m_fd(fd) {}  // takes ownership
  ~Socket();
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }
  // Gives up ownership: the descriptor is the caller's to close.
  int Release();
  // Closes the socket; closing a socket that is not open does nothing and returns 0.
  int Close();

  int SetOption(SocketOption option, int value);
  int SetNonBlocking(bool on);

  int Bind(const Endpoint& local);
  int Listen(int backlog);
  // Waits for a connection and accepts it. The new socket is blocking; peer may be null.
  int Accept(Socket& connection, Endpoint* peer, Timeout timeout, const WakeEvent* wake);

  // Starts a connection on a non-blocking socket: 0 when connected at once, WSAEWOULDBLOCK
  // while it is under way (as Winsock reports it), otherwise the failure.
  int StartConnect(const Endpoint& remote);
  // Waits until a connection begun by StartConnect is made: 0, WSAETIMEDOUT, WSAEINTR or
  // the reason it failed (WSAECONNREFUSED ...). A timed-out attempt is still under way:
  // close the socket to abandon it.
  int FinishConnect(Timeout timeout, const WakeEvent* wake);
  // Both of the above; the socket's blocking mode is as it was before.
  int Connect(const Endpoint& remote, Timeout timeout, const WakeEvent* wake);

  // One send (in the socket's blocking mode unless NoWait); sent tells how much went out.
  int Send(const void* data, std::size_t size, std::size_t& sent, SendMode mode = SendMode::AsSocket);
  // Sends everything, waiting for room as needed; sent tells how much went out.
  int SendAll(const void* data, std::size_t size, std::size_t& sent, Timeout timeout, const WakeEvent* wake);
  int SendTo(const Endpoint& to, const void* data, std::size_t size, std::size_t& sent);

  // One receive (in the socket's blocking mode unless NoWait); 0 with received == 0 is an
  // orderly close, or a shutdown of the receiving side.
  int Receive(void* buffer, std::size_t size, std::size_t& received, ReceiveMode mode = ReceiveMode::Consume);
  // Waits for data, then receives what is there.
  int Receive(void* buffer, std::size_t size, std::size_t& received, Timeout timeout, const WakeEvent* wake);
  // One datagram and its sender. A datagram larger than the buffer fills it and gives
  // WSAEMSGSIZE; the rest of it is lost.
  int ReceiveFrom(void* buffer, std::size_t size, std::size_t& received, Endpoint& from);
  int ReceiveFrom(void* buffer, std::size_t size, std::size_t& received, Endpoint& from, Timeout timeout,
                  const WakeEvent* wake);

  // Multicast: joins or leaves `group` on the interface with address `interfaceAddress`
  // (kAnyAddress: the system's choice), and the interface multicast datagrams go out on.
  int JoinGroup(std::uint32_t group, std::uint32_t interfaceAddress);
  int LeaveGroup(std::uint32_t group, std::uint32_t interfaceAddress);
  int SetMulticastInterface(std::uint32_t interfaceAddress);

  // Bytes that a receive would return now.
  int BytesAvailable(std::size_t& count) const;
  int Shutdown(ShutdownHow how);
  int LocalEndpoint(Endpoint& local) const;
  int PeerEndpoint(Endpoint& peer) const;

 private:
  int m_fd = -1;
};

}  // namespace nx::net
