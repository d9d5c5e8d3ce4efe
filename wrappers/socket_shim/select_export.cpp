// Waiting for sockets to become readable or writable. A connection attempt that failed
// shows as writable (and its next transfer reports the failure), as the system's own poll
// reports it; the set of failed sockets always comes back empty.
#include <vector>

#include "platform/net/io_wait.h"
#include "platform/net/socket_errors.h"
#include "wrappers/socket_shim/shim_exports.h"
#include "wrappers/socket_shim/shim_state.h"

namespace {

using nx::socket_shim::Fail;

struct Watched {
  SOCKET handle;
  nx::net::PollEntry entry;
};

bool IsDescriptor(SOCKET handle) { return handle <= 0x7FFFFFFF; }

// Adds the sockets of a set, each once; false for a socket that is no descriptor.
bool Collect(const winsock::fd_set* set, bool read, std::vector<Watched>& watched) {
  if (set == nullptr) return true;
  if (set->fd_count > winsock::kWsFdSetSize) return false;
  for (UINT i = 0; i < set->fd_count; ++i) {
    const SOCKET handle = set->fd_array[i];
    if (!IsDescriptor(handle)) return false;
    Watched* found = nullptr;
    for (Watched& w : watched) {
      if (w.handle == handle) found = &w;
    }
    if (found == nullptr) {
      watched.push_back({handle, nx::net::PollEntry{.fd = static_cast<int>(handle)}});
      found = &watched.back();
    }
    (read ? found->entry.wantRead : found->entry.wantWrite) = true;
  }
  return true;
}

// Keeps in the set only the sockets that are ready; how many that are.
int Keep(winsock::fd_set* set, const std::vector<Watched>& watched, bool read) {
  if (set == nullptr) return 0;
  winsock::fd_set ready{};
  for (UINT i = 0; i < set->fd_count; ++i) {
    for (const Watched& w : watched) {
      if (w.handle == set->fd_array[i] && (read ? w.entry.readable : w.entry.writable)) {
        winsock::FdSetAdd(ready, w.handle);
      }
    }
  }
  *set = ready;
  return static_cast<int>(ready.fd_count);
}

nx::net::Timeout LimitOf(const winsock::timeval* limit) {
  if (limit == nullptr) return nx::net::kNoTimeLimit;
  const long long microseconds = static_cast<long long>(limit->tv_sec) * 1000000 + limit->tv_usec;
  return nx::net::Timeout{(microseconds + 999) / 1000};
}

}  // namespace

int SELECT(int, winsock::fd_set* readable, winsock::fd_set* writable, winsock::fd_set* failed,
           const winsock::timeval* limit) {
  if (nx::socket_shim::NotStarted()) return winsock::kSocketError;
  if (limit != nullptr && (limit->tv_sec < 0 || limit->tv_usec < 0)) return Fail(WSAEINVAL);
  std::vector<Watched> watched;
  if (!Collect(readable, true, watched) || !Collect(writable, false, watched)) return Fail(WSAENOTSOCK);
  if (failed != nullptr && failed->fd_count > winsock::kWsFdSetSize) return Fail(WSAEINVAL);
  const bool anyFailedWatch = failed != nullptr && failed->fd_count > 0;
  if (watched.empty() && !anyFailedWatch) return Fail(WSAEINVAL);

  std::vector<nx::net::PollEntry> entries;
  entries.reserve(watched.size());
  for (const Watched& w : watched) entries.push_back(w.entry);
  int error = 0;
  const nx::net::PollResult result = nx::net::Poll(entries, LimitOf(limit), nullptr, error);
  if (result == nx::net::PollResult::Failed) {
    const int code = nx::net::WsaErrorFromErrno(error);
    return Fail(code == WSAEBADF ? WSAENOTSOCK : code);
  }
  for (std::size_t i = 0; i < watched.size(); ++i) watched[i].entry = entries[i];
  if (failed != nullptr) failed->fd_count = 0;
  return Keep(readable, watched, true) + Keep(writable, watched, false);
}
