#include "plugins/tablogger/runtime/connection_watchdog.h"

#include <map>

namespace nx::tablogger {

nx::sync::OrderedMutex& ConnectionWatchdog::ConnectLock() {
  static nx::sync::OrderedMutex lock{nx::sync::LockLevel::kLoggerConnect};
  return lock;
}

ConnectionWatchdog::~ConnectionWatchdog() { Forget(); }

std::optional<nx::net::ProcessSocket> ConnectionWatchdog::FindOwnSocket(const Sockets& added,
                                                                        const std::function<bool()>& askServer) {
  // The connection's own socket receives the answer of every question; a socket of another
  // component that happens to receive data each time too, or one whose received data cannot
  // be counted, leaves more than one and nothing is told.
  constexpr int kQuestions = 3;
  Sockets candidates = added;
  for (int question = 0; question < kQuestions && candidates.size() > 1; ++question) {
    std::map<nx::net::ProcessSocket, std::optional<uint64_t>> received;
    for (const auto& socket : candidates) received[socket] = nx::net::ReceivedBytes(socket);
    if (!askServer()) return std::nullopt;
    std::erase_if(candidates, [&](const nx::net::ProcessSocket& socket) {
      const std::optional<uint64_t> before = received[socket];
      const std::optional<uint64_t> now = nx::net::ReceivedBytes(socket);
      return before.has_value() && (!now.has_value() || *now == *before);
    });
  }
  if (candidates.size() != 1) return std::nullopt;
  return *candidates.begin();
}

void ConnectionWatchdog::Watch(const nx::net::ProcessSocket& socket) {
  Forget();
  std::lock_guard lock(m_lock);
  m_socket = socket;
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
