// A standard mutex with its level in the one lock order (lock_order.h), for the places that
// lock a standard mutex; it meets the standard's Lockable requirements (std::lock_guard,
// std::unique_lock, std::condition_variable_any). OrderedMutex is a std::mutex,
// OrderedRecursiveMutex a std::recursive_mutex that its holder may take again,
// OrderedCompactMutex the four-byte CompactMutex (compact_mutex.h) of objects that exist in
// great numbers; a timed standard mutex is BasicOrderedMutex<std::timed_mutex> and the like.
#pragma once

#include <chrono>
#include <mutex>
#include <shared_mutex>

#include "platform/sync/compact_mutex.h"
#include "platform/sync/lock_order.h"

namespace nx::sync {

template <typename Mutex>
class BasicOrderedMutex {
 public:
  explicit BasicOrderedMutex(LockLevel level) : m_level(level) {}
  BasicOrderedMutex(const BasicOrderedMutex&) = delete;
  BasicOrderedMutex& operator=(const BasicOrderedMutex&) = delete;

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
  // Timed mutexes only: gives up after `timeout`.
  template <typename Rep, typename Period>
  bool try_lock_for(const std::chrono::duration<Rep, Period>& timeout) {
    CheckLockOrder(this, m_level);
    if (!m_mutex.try_lock_for(timeout)) return false;
    NoteLockTaken(this, m_level);
    return true;
  }
  void unlock() {
    NoteLockReleased(this);
    m_mutex.unlock();
  }
  // Shared mutexes only: a reader's hold, in the same order as an owner's.
  void lock_shared() {
    CheckLockOrder(this, m_level);
    m_mutex.lock_shared();
    NoteLockTaken(this, m_level);
  }
  void unlock_shared() {
    NoteLockReleased(this);
    m_mutex.unlock_shared();
  }
  // Debug builds: aborts unless the calling thread holds the mutex.
  void AssertHeld(const char* what) const { AssertLockHeld(this, what); }

  LockLevel Level() const { return m_level; }

 private:
  LockLevel m_level;
  Mutex m_mutex;
};

using OrderedMutex = BasicOrderedMutex<std::mutex>;
using OrderedRecursiveMutex = BasicOrderedMutex<std::recursive_mutex>;
using OrderedSharedMutex = BasicOrderedMutex<std::shared_mutex>;
using OrderedCompactMutex = BasicOrderedMutex<CompactMutex>;

}  // namespace nx::sync
