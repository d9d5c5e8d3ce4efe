#include "platform/service/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace nx::service {
namespace {

// Longest request a later start may send; anything longer is cut.
constexpr std::size_t kMaxRequest = 4096;
// How long the owner waits for a connected sender's request.
constexpr int kReadTimeoutMs = 2000;

std::string RuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/tmp");
}

std::string SafeName(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    safe.push_back(plain ? c : '_');
  }
  return safe.empty() ? std::string("_") : safe;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

class InstanceLock::Listener {
 public:
  Listener(int socketFd, RequestHandler handler) : m_socket(socketFd), m_handler(std::move(handler)) {
    if (::pipe2(m_wake, O_CLOEXEC) != 0) m_wake[0] = m_wake[1] = -1;
    m_thread = std::thread([this] { Run(); });
  }
  ~Listener() {
    if (m_wake[1] >= 0) {
      const char stop = 's';
      [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
    }
    m_thread.join();
    CloseFd(m_socket);
    CloseFd(m_wake[0]);
    CloseFd(m_wake[1]);
  }

 private:
  void Run() {
    for (;;) {
      pollfd entries[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
      const int ready = ::poll(entries, m_wake[0] >= 0 ? 2 : 1, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (entries[1].revents != 0)) return;
      if ((entries[0].revents & POLLIN) == 0) return;
      int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      const std::string request = ReadRequest(client);
      CloseFd(client);
      m_handler(request);
    }
  }

  static std::string ReadRequest(int client) {
    std::string request;
    char buffer[512];
    while (request.size() < kMaxRequest) {
      pollfd entry{client, POLLIN, 0};
      if (::poll(&entry, 1, kReadTimeoutMs) <= 0) break;
      const ssize_t got = ::read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    if (request.size() > kMaxRequest) request.resize(kMaxRequest);
    return request;
  }

  int m_socket;
  RequestHandler m_handler;
  int m_wake[2] = {-1, -1};
  std::thread m_thread;
};

InstanceLock::InstanceLock(std::string_view name) {
  const std::string base = RuntimeFolder() + "/" + SafeName(name);
  m_lockPath = base + ".lock";
  m_socketPath = base + ".sock";
  // Never through a link another user may have planted in a shared folder.
  int fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    CloseFd(fd);
    return;
  }
  m_lockFd = fd;
}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() {
  m_listener.reset();
  if (m_lockFd >= 0) {
    ::unlink(m_socketPath.c_str());
    CloseFd(m_lockFd);
  }
}

bool InstanceLock::Listen(RequestHandler handler) {
  if (!IsOwner() || m_listener != nullptr) return false;
  sockaddr_un address;
  if (!FillAddress(m_socketPath, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A socket file left by an owner that died is ours to replace: we hold the lock.
  ::unlink(m_socketPath.c_str());
  // Only this user may ask the owner anything.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(m_socketPath.c_str(), 0600) != 0 || ::listen(fd, 4) != 0) {
    CloseFd(fd);
    return false;
  }
  m_listener = std::make_unique<Listener>(fd, std::move(handler));
  return true;
}

bool InstanceLock::SendToOwner(std::string_view request, int timeoutMs) const {
  sockaddr_un address;
  if (!FillAddress(m_socketPath, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    sent = true;
    while (!request.empty()) {
      pollfd entry{fd, POLLOUT, 0};
      if (::poll(&entry, 1, timeoutMs) <= 0) {
        sent = false;
        break;
      }
      const ssize_t written = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      if (written <= 0) {
        sent = false;
        break;
      }
      request.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  CloseFd(fd);
  return sent;
}

}  // namespace nx::service
