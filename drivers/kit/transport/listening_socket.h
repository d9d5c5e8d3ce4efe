// The listening socket of a kit server and the thread that serves it. Start binds (and for TCP
// listens); a failed bind is reported once through the settings' hook, not again until a bind
// has succeeded, and with a retry interval the thread tries again until it succeeds or the
// server stops. Once bound, the thread runs the server's routine on the socket. Ports below
// 1024 need the CAP_NET_BIND_SERVICE capability; without it the bind fails with WSAEACCES.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/net/socket.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::kit {

struct ListenSettings {
  net::Endpoint local{net::kAnyAddress, 0};  // port 0 takes any free port
  int backlog = 32;                          // TCP only
  // UDP only: SO_BROADCAST, for datagrams sent to a broadcast address; SO_REUSEADDR, for a
  // socket on a broadcast address and a port that another socket of the host takes too.
  bool broadcast = false;
  bool reuseAddress = false;
  // After a failed bind: try again at this interval; kNoTimeLimit: Start fails instead.
  net::Timeout bindRetry = net::kNoTimeLimit;
  // Called with the error of a failed bind (on the caller's thread, or on the server's while
  // it retries), once until a bind succeeds.
  std::function<void(int error)> onBindFailed;
};

// What is left of `deadline`, as a bound for OwnedThread::Join.
DWORD JoinBound(const net::Deadline& deadline);

class ListeningSocket {
 public:
  // Runs on the server's thread with the bound socket until the server stops; only that
  // thread replaces the socket, so the routine uses it without a lock.
  using Serve = std::function<void(net::Socket& socket)>;

  explicit ListeningSocket(net::Protocol protocol) : m_protocol(protocol) {}
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  // On a stopped socket: binds and starts the thread. True when bound now; with a bind retry a
  // failed bind also leaves the thread running, serving once a bind succeeds.
  bool Start(const ListenSettings& settings, Serve serve);
  // Sets the stop event and joins the thread within `deadline`, then closes the socket; false
  // when the thread had not ended (the socket stays open for it).
  bool Stop(const net::Deadline& deadline);

  bool IsRunning() const { return m_thread.Owned(); }
  bool IsListening();
  // The port bound (the one chosen when the settings asked for port 0).
  std::uint16_t Port();
  // Set while the server stops: every wait of the server's threads includes it.
  const net::WakeEvent& StopEvent() const { return m_stop; }
  bool Stopping() const { return m_stop.IsSet(); }
  // One datagram from the bound socket; 0 or the socket error.
  int SendTo(const net::Endpoint& to, std::span<const std::uint8_t> datagram);

 private:
  int Open(net::Socket& out, std::uint16_t& port);
  void Run(const Serve& serve);

  const net::Protocol m_protocol;
  ListenSettings m_settings;
  net::WakeEvent m_stop;
  std::atomic<bool> m_reported{false};
  nx::sync::OwnedThread m_thread;

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kKitListener};  // guards what follows
  net::Socket m_socket;
  std::uint16_t m_port = 0;
};

}  // namespace nx::kit
