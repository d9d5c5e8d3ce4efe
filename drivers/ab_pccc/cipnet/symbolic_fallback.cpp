#include "drivers/ab_pccc/cipnet/symbolic_fallback.h"

#include "platform/win/clock.h"

namespace nx::cipnet {

void SymbolicFallback::BlockResume(DWORD now) {
  m_throttleTick = now;
  m_resumeBlocked = true;
}

void SymbolicFallback::ClearResumeBlock() {
  m_resumeBlocked = false;
  m_reported = false;
}

bool SymbolicFallback::IsThrottleElapsed(DWORD now) {
  if (win::TickElapsed(now, m_throttleTick.load()) < kThrottleMs) return false;
  m_throttleTick = now;
  return true;
}

}  // namespace nx::cipnet
