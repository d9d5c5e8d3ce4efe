// Bounds the calls on one database connection where the driver cannot. A driver's query
// time-out is carried out by the server, so a server that stops answering while the machine
// still takes its packets (a frozen process, a hung host behind a live network stack)
// holds the calling thread for as long as it stays so. The watchdog knows the connection's
// socket: a section of calls that has not ended by its deadline has the socket shut down,
// and the driver's blocked read returns at once with its communication error.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>

#include "platform/net/process_sockets.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::tablogger {

class ConnectionWatchdog {
 public:
  using Sockets = std::set<nx::net::ProcessSocket>;
  // Held over a connect and the two censuses around it, so that the connects of this
  // module's connections never see each other's sockets.
  static nx::sync::OrderedMutex& ConnectLock();

  ConnectionWatchdog() = default;
  ~ConnectionWatchdog();
  ConnectionWatchdog(const ConnectionWatchdog&) = delete;
  ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

  // Watches the one socket that is in `after` but not in `before`; with none or several
  // (a driver without sockets, another component connecting meanwhile) nothing is watched.
  void Adopt(const Sockets& before, const Sockets& after);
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
