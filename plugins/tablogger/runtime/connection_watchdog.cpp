#include "plugins/tablogger/runtime/connection_watchdog.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace nx::tablogger {
namespace {

bool HasPeer(int socket) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  return ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

ino_t SocketInode(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) return 0;
  return status.st_ino;
}

}  // namespace

ConnectionWatchdog::Sockets ConnectionWatchdog::ConnectedSockets() {
  Sockets sockets;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return sockets;
  std::vector<int> descriptors;
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long descriptor = ::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == 0 && descriptor != ::dirfd(folder))
      descriptors.push_back(static_cast<int>(descriptor));
  }
  ::closedir(folder);
  for (const int descriptor : descriptors) {
    const ino_t inode = SocketInode(descriptor);
    if (inode != 0 && HasPeer(descriptor)) sockets.emplace(descriptor, inode);
  }
  return sockets;
}

std::mutex& ConnectionWatchdog::ConnectLock() {
  static std::mutex lock;
  return lock;
}

ConnectionWatchdog::~ConnectionWatchdog() { Forget(); }

void ConnectionWatchdog::Adopt(const Sockets& before, const Sockets& after) {
  Forget();
  std::optional<std::pair<int, ino_t>> added;
  for (const auto& socket : after) {
    if (before.contains(socket)) continue;
    if (added.has_value()) return;
    added = socket;
  }
  if (!added.has_value()) return;
  std::lock_guard lock(m_lock);
  m_socket = added->first;
  m_inode = added->second;
  m_quit = false;
  m_thread = std::thread([this] { Run(); });
}

void ConnectionWatchdog::Forget() {
  {
    std::lock_guard lock(m_lock);
    m_quit = true;
    m_socket = -1;
    m_inode = 0;
    m_deadline.reset();
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool ConnectionWatchdog::IsWatching() {
  std::lock_guard lock(m_lock);
  return m_socket >= 0;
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
    if (m_socket >= 0 && SocketInode(m_socket) == m_inode) ::shutdown(m_socket, SHUT_RDWR);
    m_fired = true;
    m_deadline.reset();
  }
}

}  // namespace nx::tablogger
