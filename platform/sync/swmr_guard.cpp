/*
 * One mutex guards the writer's thread id, its entry count and the reader count, and waiting
 * threads sleep on one condition variable. That mutex is held just while these fields are tested
 * or changed, not while the guarded data is in use. Readers and writers sleep together, so a
 * change that can let someone in wakes them all and each tests its own condition again.
 */
#include "platform/sync/swmr_guard.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "platform/sync/current_thread.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/tick_wait.h"

namespace nx::sync {

struct SwmrGuardState {
  OrderedMutex mutex{LockLevel::kPlatformState};
  std::condition_variable_any changed;
  DWORD writer = 0;      // the thread that writes, 0 for none
  unsigned entries = 0;  // how often that thread entered
  std::size_t readers = 0;

  bool NoOtherWriter(DWORD self) const { return writer == 0 || writer == self; }
};

namespace {

using StateLock = std::unique_lock<OrderedMutex>;

// Waits, the state's lock held, until `ready` or the time-out on the tick.
template <typename Ready>
DWORD WaitFor(SwmrGuardState& state, StateLock& lock, DWORD timeoutMs, Ready ready) {
  static_assert(INFINITE == TickDeadline::kTickInfinite);
  return WaitOnTick(state.changed, lock, timeoutMs, ready) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

}  // namespace

BOOL SWMRGInitialize(SWMRG* guard, const WCHAR* nameSuffix) {
  guard->state = nullptr;
  if (nameSuffix != nullptr) return FALSE;
  guard->state = new SwmrGuardState();
  return TRUE;
}

void SWMRGDelete(SWMRG* guard) {
  delete guard->state;
  guard->state = nullptr;
}

DWORD SWMRGWaitToWrite(SWMRG* guard, DWORD timeoutMs) {
  SwmrGuardState& state = *guard->state;
  const DWORD self = GetCurrentThreadId();
  StateLock lock(state.mutex);
  // The count does not say whose readers they are. A thread that still reads would wait here for
  // itself, so it must finish reading before it asks to write.
  const DWORD result = WaitFor(state, lock, timeoutMs, [&] { return state.NoOtherWriter(self) && state.readers == 0; });
  if (result == WAIT_OBJECT_0) {
    state.writer = self;
    ++state.entries;
  }
  return result;
}

void SWMRGDoneWriting(SWMRG* guard) {
  SwmrGuardState& state = *guard->state;
  StateLock lock(state.mutex);
  // The thread test comes first, so a stranger's call leaves the count alone. After two entries
  // the first call goes from 2 to 1 and returns; the second reaches 0 and frees the guard.
  if (state.writer != GetCurrentThreadId() || --state.entries != 0) return;
  state.writer = 0;
  state.changed.notify_all();
}

DWORD SWMRGWaitToRead(SWMRG* guard, DWORD timeoutMs) {
  SwmrGuardState& state = *guard->state;
  const DWORD self = GetCurrentThreadId();
  StateLock lock(state.mutex);
  const DWORD result = WaitFor(state, lock, timeoutMs, [&] { return state.NoOtherWriter(self); });
  if (result == WAIT_OBJECT_0) ++state.readers;
  return result;
}

void SWMRGDoneReading(SWMRG* guard) {
  SwmrGuardState& state = *guard->state;
  StateLock lock(state.mutex);
  if (state.readers == 0) return;
  if (--state.readers == 0) state.changed.notify_all();
}

}  // namespace nx::sync
