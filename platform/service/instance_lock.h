// The single-instance lock of a program: a lock file named after the instance name in the
// user's runtime folder ($XDG_RUNTIME_DIR, else /tmp), held for the life of the owner, and a
// local (AF_UNIX) socket beside it on which the owner hears later starts. A later start that
// finds the lock taken sends its request over the socket and ends; the owner's listener
// hands each request to its callback on the listener's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nx::service {

class InstanceLock {
 public:
  // What a later start asks of the owner.
  using RequestHandler = std::function<void(std::string_view request)>;

  // Takes the lock named `name` (characters other than letters, digits, '.', '-' and '_'
  // become '_'). IsOwner tells whether this process holds it.
  explicit InstanceLock(std::string_view name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock, or the lock file cannot be made.
  bool IsOwner() const { return m_lockFd >= 0; }
  // Gives up the lock (and stops listening) before the object ends.
  void Release();

  // Owner only: listens on the socket and calls `handler` for each request; false when the
  // socket cannot be made.
  bool Listen(RequestHandler handler);
  // Not the owner: sends the request to the owner; false when no owner listens. Waits at
  // most `timeoutMs` for the owner to take it.
  bool SendToOwner(std::string_view request, int timeoutMs = 2000) const;

  const std::string& LockPath() const { return m_lockPath; }
  const std::string& SocketPath() const { return m_socketPath; }

 private:
  class Listener;
  std::string m_lockPath;
  std::string m_socketPath;
  int m_lockFd = -1;
  std::unique_ptr<Listener> m_listener;
};

}  // namespace nx::service
