// The terminal view's lock: re-entrant like a critical section, at its level in the lock
// order, and with a bounded wait for the drivers' threads, which must never stall behind a
// paint for longer than the window's repaint interval.
#pragma once

#include <chrono>
#include <mutex>

#include "platform/sync/lock_order.h"
#include "platform/win/types.h"

namespace nx::diagnostics {

class ViewLock {
 public:
  ViewLock() = default;
  ViewLock(const ViewLock&) = delete;
  ViewLock& operator=(const ViewLock&) = delete;

  void Lock() {
    nx::sync::CheckLockOrder(this, kLevel);
    m_mutex.lock();
    nx::sync::NoteLockTaken(this, kLevel);
  }
  // False when the lock did not come free within `limit`.
  bool TryLockFor(std::chrono::milliseconds limit) {
    nx::sync::CheckLockOrder(this, kLevel);
    if (!m_mutex.try_lock_for(limit)) return false;
    nx::sync::NoteLockTaken(this, kLevel);
    return true;
  }
  void Unlock() {
    nx::sync::NoteLockReleased(this);
    m_mutex.unlock();
  }

 private:
  static constexpr nx::sync::LockLevel kLevel = nx::sync::LockLevel::kDiagnosticsView;
  std::recursive_timed_mutex m_mutex;
};

}  // namespace nx::diagnostics
