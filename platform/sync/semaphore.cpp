#include "platform/sync/semaphore.h"

namespace nx::sync {

Semaphore::Semaphore(LONG initialCount, LONG maximumCount) : count_(initialCount), maximum_(maximumCount) {}

bool Semaphore::IsValidRange(LONG initialCount, LONG maximumCount) {
  return maximumCount > 0 && initialCount >= 0 && initialCount <= maximumCount;
}

bool Semaphore::Release(LONG count, LONG* previousCount) {
  auto lock = LockDispatcher();
  if (count <= 0 || count > maximum_ - count_) return false;
  if (previousCount) *previousCount = count_;
  count_ += count;
  WakeWaiters();
  return true;
}

bool Semaphore::IsSignalledFor(DWORD) const { return count_ > 0; }

void Semaphore::Acquire(DWORD) { --count_; }

}  // namespace nx::sync
