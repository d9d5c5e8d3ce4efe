#include "drivers/ab_pccc/cipnet/upload/symbolic_fallback.h"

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

void SymbolicFallback::Demote(DWORD now) {
  m_fallbackTick = now;
  m_demoted = true;
}

bool SymbolicFallback::IsPhysicalResumeDue(DWORD now) {
  if (!m_demoted.load() || m_resumeBlocked.load()) return false;
  if (win::TickElapsed(now, m_fallbackTick.load()) < kResumeMs) return false;
  return m_demoted.exchange(false);
}

bool SymbolicFallback::IsThrottleElapsed(DWORD now) {
  if (win::TickElapsed(now, m_throttleTick.load()) < kThrottleMs) return false;
  m_throttleTick = now;
  return true;
}

}  // namespace nx::cipnet
