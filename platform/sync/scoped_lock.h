// Holds an object's lock for a scope: any object with Lock() and Unlock() (critical
// sections, tables, records, custom properties). The lock is released also when the scope
// is left by an exception.
#pragma once

namespace nx::sync {

template <typename Lockable>
class ScopedLock {
 public:
  explicit ScopedLock(Lockable& lockable) : m_lockable(lockable) { m_lockable.Lock(); }
  ~ScopedLock() { m_lockable.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Lockable& m_lockable;
};

}  // namespace nx::sync
