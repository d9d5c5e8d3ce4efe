// A std::mutex with its level in the one lock order (lock_order.h), for the places that lock
// a standard mutex; it meets the standard's Lockable requirements (std::lock_guard,
// std::unique_lock, std::condition_variable_any).
#pragma once

#include <mutex>

#include "platform/sync/lock_order.h"

namespace nx::sync {

class OrderedMutex {
 public:
  explicit OrderedMutex(LockLevel level) : level_(level) {}
  OrderedMutex(const OrderedMutex&) = delete;
  OrderedMutex& operator=(const OrderedMutex&) = delete;

  void lock() {
    CheckLockOrder(this, level_);
    mutex_.lock();
    NoteLockTaken(this, level_);
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    NoteLockTaken(this, level_);
    return true;
  }
  void unlock() {
    NoteLockReleased(this);
    mutex_.unlock();
  }
  // Debug builds: aborts unless the calling thread holds the mutex.
  void AssertHeld(const char* what) const { AssertLockHeld(this, what); }

 private:
  LockLevel level_;
  std::mutex mutex_;
};

}  // namespace nx::sync
