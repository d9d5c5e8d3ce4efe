// A mutex owned by a thread: free or owned; the owner may take it again (each take needs
// one release); other threads wait until the owner has released it as often as it took it.
// A mutex whose owner ends without releasing it stays owned.
#pragma once

#include "platform/sync/waitable.h"

namespace nx::sync {

class Mutex final : public WaitableObject {
 public:
  // Owned by the calling thread from the start when `initiallyOwned`.
  explicit Mutex(bool initiallyOwned);

  // One release by the owner; false (nothing changed) when the caller does not own it.
  bool Release();

  bool IsSignalledFor(DWORD threadId) const override;
  void Acquire(DWORD threadId) override;

 private:
  DWORD m_owner = 0;
  DWORD m_recursion = 0;
};

}  // namespace nx::sync
