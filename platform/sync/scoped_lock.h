// Holds an object's lock for a scope: any object with Lock() and Unlock() (critical
// sections, tables, records, custom properties). The lock is released also when the scope
// is left by an exception.
#pragma once

namespace nx::sync {

template <typename Lockable>
class ScopedLock {
 public:
  explicit ScopedLock(Lockable& lockable) : lockable_(lockable) { lockable_.Lock(); }
  ~ScopedLock() { lockable_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Lockable& lockable_;
};

}  // namespace nx::sync
