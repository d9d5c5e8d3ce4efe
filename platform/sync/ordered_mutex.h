// A std::mutex with its level in the one lock order (lock_order.h), for the places that lock
// a standard mutex; it meets the standard's Lockable requirements (std::lock_guard,
// std::unique_lock, std::condition_variable_any).
#pragma once

#include <mutex>

#include "platform/sync/lock_order.h"

namespace nx::sync {

class OrderedMutex {
 public:
  explicit OrderedMutex(LockLevel level) : m_level(level) {}
  OrderedMutex(const OrderedMutex&) = delete;
  OrderedMutex& operator=(const OrderedMutex&) = delete;

  void lock() {
    CheckLockOrder(this, m_level);
    m_mutex.lock();
    NoteLockTaken(this, m_level);
  }
  bool try_lock() {
    if (!m_mutex.try_lock()) return false;
    NoteLockTaken(this, m_level);
    return true;
  }
  void unlock() {
    NoteLockReleased(this);
    m_mutex.unlock();
  }
  // Debug builds: aborts unless the calling thread holds the mutex.
  void AssertHeld(const char* what) const { AssertLockHeld(this, what); }

 private:
  LockLevel m_level;
  std::mutex m_mutex;
};

}  // namespace nx::sync
