// A counting semaphore: signalled while its count is above 0; each satisfied wait takes one.
#pragma once

#include "platform/sync/waitable.h"

namespace nx::sync {

class Semaphore final : public WaitableObject {
 public:
  // Requires 0 <= initialCount <= maximumCount and maximumCount > 0 (see IsValidRange).
  Semaphore(LONG initialCount, LONG maximumCount);
  static bool IsValidRange(LONG initialCount, LONG maximumCount);

  // Adds `count` (> 0); refused, with nothing changed, when the count would pass the maximum.
  // `previousCount`, when given, receives the count before the release.
  bool Release(LONG count, LONG* previousCount);

  bool IsSignalledFor(DWORD threadId) const override;
  void Acquire(DWORD threadId) override;

 private:
  LONG m_count;
  const LONG m_maximum;
};

}  // namespace nx::sync
