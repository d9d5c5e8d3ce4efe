/*
 * Keeps a count under the dispatcher lock: Release raises it and wakes waiters, and a satisfied
 * wait lowers it through Acquire.
 */
#include "platform/sync/semaphore.h"

namespace nx::sync {

Semaphore::Semaphore(LONG initialCount, LONG maximumCount) : m_count(initialCount), m_maximum(maximumCount) {}

bool Semaphore::IsValidRange(LONG initialCount, LONG maximumCount) {
  return maximumCount > 0 && initialCount >= 0 && initialCount <= maximumCount;
}

bool Semaphore::Release(LONG count, LONG* previousCount) {
  auto lock = LockDispatcher();
  // Comparing with the room left avoids overflowing a sum: at 3 of 5, releasing 3 fails.
  if (count <= 0 || count > m_maximum - m_count) return false;
  if (previousCount) *previousCount = m_count;
  m_count += count;
  WakeWaiters();
  return true;
}

bool Semaphore::IsSignalledFor(DWORD) const { return m_count > 0; }

void Semaphore::Acquire(DWORD) { --m_count; }

}  // namespace nx::sync
