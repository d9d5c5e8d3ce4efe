#include "plugins/tablogger/runtime/connection_watchdog.h"

#include <algorithm>
#include <map>

namespace nx::tablogger {
namespace {

bool LeadsTo(const nx::net::ProcessSocket& socket, const ConnectionWatchdog::Endpoint& endpoint) {
  const std::optional<nx::net::SocketPeer> peer = nx::net::PeerOf(socket);
  if (!peer.has_value() || peer->port != endpoint.port) return false;
  return endpoint.ipv4.empty() || !peer->ipv4.has_value() ||
         std::find(endpoint.ipv4.begin(), endpoint.ipv4.end(), *peer->ipv4) != endpoint.ipv4.end();
}

}  // namespace

nx::sync::OrderedMutex& ConnectionWatchdog::ConnectLock() {
  static nx::sync::OrderedMutex lock{nx::sync::LockLevel::kLoggerConnect};
  return lock;
}

ConnectionWatchdog::~ConnectionWatchdog() { Forget(); }

std::optional<nx::net::ProcessSocket> ConnectionWatchdog::FindOwnSocket(const Sockets& added, const Endpoint& endpoint,
                                                                        const std::function<bool()>& askServer) {
  // The connections that other components open meanwhile lead elsewhere (the server's own
  // clients connect to it): only sockets to the database server are candidates.
  Sockets candidates;
  if (endpoint.port != 0) {
    for (const auto& socket : added) {
      if (LeadsTo(socket, endpoint)) candidates.insert(socket);
    }
  }
  if (candidates.empty()) candidates = added;
  // The connection's own socket receives the answer of every question; a socket of another
  // component that happens to receive data each time too, or one whose received data cannot
  // be counted, leaves more than one and nothing is told.
  constexpr int kQuestions = 3;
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
