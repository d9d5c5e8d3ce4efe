#include "wrappers/socket_shim/shim_state.h"

#include <mutex>
#include <set>

#include "platform/net/socket_errors.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::socket_shim {
namespace {

// A leaf: the drivers that load the shim call it under their own locks.
sync::OrderedMutex g_mutex{sync::LockLevel::kDriverLeaf};
int g_startups = 0;                       // guarded by g_mutex
std::set<winsock::SOCKET> g_nonBlocking;  // guarded by g_mutex
thread_local int t_lastError = 0;

}  // namespace

void CountStartup() {
  std::lock_guard lock(g_mutex);
  ++g_startups;
}

bool CountCleanup() {
  std::lock_guard lock(g_mutex);
  if (g_startups == 0) return false;
  --g_startups;
  return true;
}

bool IsStarted() {
  std::lock_guard lock(g_mutex);
  return g_startups > 0;
}

bool NotStarted() {
  if (IsStarted()) return false;
  Fail(WSANOTINITIALISED);
  return true;
}

int LastError() { return t_lastError; }

int Fail(int error) {
  // A handle that is no open descriptor is "not a socket" to Windows Sockets.
  t_lastError = error == WSAEBADF ? WSAENOTSOCK : error;
  return winsock::kSocketError;
}

int Outcome(int error, int value) { return error != 0 ? Fail(error) : value; }

void SetNonBlocking(winsock::SOCKET socket, bool nonBlocking) {
  std::lock_guard lock(g_mutex);
  if (nonBlocking) {
    g_nonBlocking.insert(socket);
  } else {
    g_nonBlocking.erase(socket);
  }
}

bool IsNonBlocking(winsock::SOCKET socket) {
  std::lock_guard lock(g_mutex);
  return g_nonBlocking.contains(socket);
}

void ForgetSocket(winsock::SOCKET socket) { SetNonBlocking(socket, false); }

}  // namespace nx::socket_shim
