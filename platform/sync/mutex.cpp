/*
 * Tracks ownership as a thread id and a count of takes, where a count of 0 means free.
 */
#include "platform/sync/mutex.h"

#include "platform/sync/current_thread.h"

namespace nx::sync {

Mutex::Mutex(bool initiallyOwned) {
  if (initiallyOwned) {
    m_owner = GetCurrentThreadId();
    m_recursion = 1;
  }
}

bool Mutex::Release() {
  auto lock = LockDispatcher();
  if (m_recursion == 0 || m_owner != GetCurrentThreadId()) return false;
  // After two takes, the first release leaves 1 and wakes nobody; the second frees the mutex.
  if (--m_recursion == 0) {
    m_owner = 0;
    WakeWaiters();
  }
  return true;
}

bool Mutex::IsSignalledFor(DWORD threadId) const { return m_recursion == 0 || m_owner == threadId; }

// Overwrites the owner unchecked, so IsSignalledFor must hold for this thread first.
void Mutex::Acquire(DWORD threadId) {
  m_owner = threadId;
  ++m_recursion;
}

}  // namespace nx::sync
