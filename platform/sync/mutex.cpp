#include "platform/sync/mutex.h"

#include "platform/sync/current_thread.h"

namespace nx::sync {

Mutex::Mutex(bool initiallyOwned) {
  if (initiallyOwned) {
    owner_ = GetCurrentThreadId();
    recursion_ = 1;
  }
}

bool Mutex::Release() {
  auto lock = LockDispatcher();
  if (recursion_ == 0 || owner_ != GetCurrentThreadId()) return false;
  if (--recursion_ == 0) {
    owner_ = 0;
    WakeWaiters();
  }
  return true;
}

bool Mutex::IsSignalledFor(DWORD threadId) const { return recursion_ == 0 || owner_ == threadId; }

void Mutex::Acquire(DWORD threadId) {
  owner_ = threadId;
  ++recursion_;
}

}  // namespace nx::sync
