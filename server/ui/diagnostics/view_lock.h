// The terminal view's lock: re-entrant like a critical section, at its level in the lock
// order, and with a bounded wait for the drivers' threads, which must never stall behind a
// paint for longer than the window's repaint interval. Built on a mutex and a condition
// variable, whose waits the thread checkers follow.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sync/lock_order.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::diagnostics {

class ViewLock {
 public:
  ViewLock() = default;
  ViewLock(const ViewLock&) = delete;
  ViewLock& operator=(const ViewLock&) = delete;

  void Lock();
  // False when the lock did not come free within `limit`.
  bool TryLockFor(std::chrono::milliseconds limit);
  // Only the holder unlocks, once per Lock or successful TryLockFor.
  void Unlock();

 private:
  static constexpr nx::sync::LockLevel kLevel = nx::sync::LockLevel::kDiagnosticsView;

  // Under m_state: takes the lock when it is free or the caller's.
  bool TakeIfFree(std::thread::id caller);

  nx::sync::OrderedMutex m_state{nx::sync::LockLevel::kServerState};
  std::condition_variable_any m_freed;
  std::thread::id m_holder;
  int m_depth = 0;
};

}  // namespace nx::diagnostics
