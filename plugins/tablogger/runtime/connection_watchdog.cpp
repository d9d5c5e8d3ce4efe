#include "plugins/tablogger/runtime/connection_watchdog.h"

namespace nx::tablogger {

nx::sync::OrderedMutex& ConnectionWatchdog::ConnectLock() {
  static nx::sync::OrderedMutex lock{nx::sync::LockLevel::kLoggerConnect};
  return lock;
}

ConnectionWatchdog::~ConnectionWatchdog() { Forget(); }

void ConnectionWatchdog::Adopt(const Sockets& before, const Sockets& after) {
  Forget();
  std::optional<nx::net::ProcessSocket> added;
  for (const auto& socket : after) {
    if (before.contains(socket)) continue;
    if (added.has_value()) return;
    added = socket;
  }
  if (!added.has_value()) return;
  std::lock_guard lock(m_lock);
  m_socket = added;
  m_quit = false;
  m_thread.Start([this] { Run(); });
}

void ConnectionWatchdog::Forget() {
  {
    std::lock_guard lock(m_lock);
    m_quit = true;
    m_socket.reset();
    m_deadline.reset();
  }
  m_changed.notify_all();
  m_thread.Join(INFINITE);
}

bool ConnectionWatchdog::IsWatching() {
  std::lock_guard lock(m_lock);
  return m_socket.has_value();
}

void ConnectionWatchdog::Arm(std::chrono::milliseconds bound) {
  {
    std::lock_guard lock(m_lock);
    m_deadline = std::chrono::steady_clock::now() + bound;
    m_fired = false;
  }
  m_changed.notify_all();
}

void ConnectionWatchdog::Disarm() {
  {
    std::lock_guard lock(m_lock);
    m_deadline.reset();
  }
  m_changed.notify_all();
}

bool ConnectionWatchdog::Fired() {
  std::lock_guard lock(m_lock);
  return m_fired;
}

void ConnectionWatchdog::Run() {
  std::unique_lock lock(m_lock);
  while (!m_quit) {
    if (!m_deadline.has_value()) {
      m_changed.wait(lock);
      continue;
    }
    const auto deadline = *m_deadline;
    if (m_changed.wait_until(lock, deadline) != std::cv_status::timeout || m_deadline != deadline) continue;
    // The connection closes its socket only after Forget, which needs this lock: the
    // descriptor is still the connection's, unless the driver replaced it meanwhile.
    if (m_socket.has_value()) nx::net::ShutdownSocket(*m_socket);
    m_fired = true;
    m_deadline.reset();
  }
}

}  // namespace nx::tablogger
