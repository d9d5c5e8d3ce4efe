// Bounds the calls on one database connection where the driver cannot. A driver's query
// time-out is carried out by the server, so a server that stops answering while the machine
// still takes its packets (a frozen process, a hung host behind a live network stack)
// holds the calling thread for as long as it stays so. The watchdog knows the connection's
// socket, told from the sockets that other components open meanwhile by its peer (the
// database server's address and port) and, among several to that server, by the answers it
// receives: a section of calls that has not ended by its deadline has the socket shut down,
// and the driver's blocked read returns at once with its communication error.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/net/process_sockets.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::tablogger {

class ConnectionWatchdog {
 public:
  using Sockets = std::set<nx::net::ProcessSocket>;
  // Held over a connect and the two censuses around it, so that the connects of this
  // module's connections never see each other's sockets, and over every other connect of the
  // runtime (the catalogue reads of a table's check): a driver may set the process's locale
  // while it connects (psqlODBC does), which is safe on one thread at a time only.
  static nx::sync::OrderedMutex& ConnectLock();

  ConnectionWatchdog() = default;
  ~ConnectionWatchdog();
  ConnectionWatchdog(const ConnectionWatchdog&) = delete;
  ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

  // Where a connection's socket leads: the database server's port (0 when not known) and,
  // when known, its IPv4 addresses.
  struct Endpoint {
    uint16_t port = 0;
    std::vector<uint32_t> ipv4;
  };
  // The socket of a connection among the sockets that its connect added to the process
  // (`added`; other components may connect meanwhile): of those that lead to the endpoint
  // (all of them when none does), the only one, or else the only one that received data each
  // time `askServer` made the connection ask its server something. Nothing when that cannot
  // be told.
  static std::optional<nx::net::ProcessSocket> FindOwnSocket(const Sockets& added, const Endpoint& endpoint,
                                                             const std::function<bool()>& askServer);
  // Watches the socket (a socket watched before is forgotten).
  void Watch(const nx::net::ProcessSocket& socket);
  // Stops watching; called before the connection closes its socket.
  void Forget();
  bool IsWatching();

  // Sets the deadline of the calls that follow, until Disarm.
  void Arm(std::chrono::milliseconds bound);
  void Disarm();
  // Whether the socket was shut down since the last Arm.
  bool Fired();

  // Arms for the life of the object.
  class Section {
   public:
    Section(ConnectionWatchdog& watchdog, std::chrono::milliseconds bound) : m_watchdog(watchdog) {
      m_watchdog.Arm(bound);
    }
    ~Section() { m_watchdog.Disarm(); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

   private:
    ConnectionWatchdog& m_watchdog;
  };

 private:
  void Run();

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerState};
  std::condition_variable_any m_changed;
  std::optional<nx::net::ProcessSocket> m_socket;
  std::optional<std::chrono::steady_clock::time_point> m_deadline;
  bool m_fired = false;
  bool m_quit = false;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::tablogger
