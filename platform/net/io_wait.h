// Waiting for I/O readiness with a time limit and a wake-up, for the threads that serve
// sockets and serial ports: a thread blocked in a wait can be stopped at once from another
// thread by setting its WakeEvent.
#pragma once

#include <chrono>
#include <span>

namespace nx::net {

// Time limit of a wait; any negative value (kNoTimeLimit) waits without limit.
using Timeout = std::chrono::milliseconds;
inline constexpr Timeout kNoTimeLimit{-1};

// The end of a time limit, for operations that wait more than once (a send that goes out
// in parts, a read interrupted by a signal).
class Deadline {
 public:
  explicit Deadline(Timeout timeout);
  // The time left: kNoTimeLimit without a limit, zero once the limit has passed.
  Timeout Remaining() const;

 private:
  bool m_limited;
  std::chrono::steady_clock::time_point m_end;
};

// A manual-reset signal that ends waits: once set, every wait that includes it returns
// Woken at once, until Reset. Set, Reset and IsSet may be called from any thread.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  // False when the system refused the event (out of descriptors); CreationError tells why.
  bool IsValid() const { return m_fd >= 0; }
  int CreationError() const { return m_creationError; }

  void Set();
  void Reset();
  bool IsSet() const;

  // The descriptor that becomes readable while the event is set.
  int Fd() const { return m_fd; }

 private:
  int m_fd = -1;
  int m_creationError = 0;
};

// One descriptor of a Poll: what is wanted, and on return what it is ready for. An error or
// hang-up on the descriptor counts as ready for whatever was wanted, so that the next read or
// write reports it.
struct PollEntry {
  int fd = -1;
  bool wantRead = false;
  bool wantWrite = false;
  bool readable = false;
  bool writable = false;
};

enum class PollResult { Ready, TimedOut, Woken, Failed };

// Waits until one of the entries is ready, the time limit passes, or the wake event (may be
// null) is set; a set wake event wins over ready entries. Interrupted waits resume with the
// time that is left. On Failed, error holds the errno value (EBADF for a descriptor that is
// not open).
PollResult Poll(std::span<PollEntry> entries, Timeout timeout, const WakeEvent* wake, int& error);

enum class Direction { Read, Write };

// Poll on one descriptor.
PollResult WaitReady(int fd, Direction direction, Timeout timeout, const WakeEvent* wake, int& error);

// Waits until fd is ready and then calls attempt(), which returns true when it is done;
// waits and tries again while it returns false (readiness that went away, or a transfer done
// only in part). Returns Ready once the attempt is done, otherwise why the wait ended.
template <class Attempt>
PollResult WaitAndAttempt(int fd, Direction direction, Timeout timeout, const WakeEvent* wake, int& error,
                          Attempt attempt) {
  const Deadline deadline(timeout);
  for (;;) {
    const PollResult waited = WaitReady(fd, direction, deadline.Remaining(), wake, error);
    if (waited != PollResult::Ready) return waited;
    if (attempt()) return PollResult::Ready;
  }
}

}  // namespace nx::net
