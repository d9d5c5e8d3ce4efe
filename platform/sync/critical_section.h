// A lock in the shape of the server's critical sections: the thread that holds it may take
// it again (each Lock needs its Unlock); other threads wait. Only the holder may unlock.
// Every critical section has its level in the one lock order (lock_order.h).
#pragma once

#include <mutex>

#include "platform/sync/lock_order.h"
#include "platform/win/types.h"

class CCriticalSection {
 public:
  explicit CCriticalSection(nx::sync::LockLevel level) : m_level(level) {}
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() {
    nx::sync::CheckLockOrder(this, m_level);
    m_mutex.lock();
    nx::sync::NoteLockTaken(this, m_level);
    return TRUE;
  }
  BOOL Unlock() {
    nx::sync::NoteLockReleased(this);
    m_mutex.unlock();
    return TRUE;
  }
  // Debug builds: aborts unless the calling thread holds the section.
  void AssertHeld(const char* what) const { nx::sync::AssertLockHeld(this, what); }

  nx::sync::LockLevel Level() const { return m_level; }

 private:
  nx::sync::LockLevel m_level;
  std::recursive_mutex m_mutex;
};
