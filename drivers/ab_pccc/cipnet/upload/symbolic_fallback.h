// A Logix device's way back from physical to symbolic addressing when its controller's project
// no longer matches the one uploaded: the project check of a request answered status 5 blocks
// the device (its requests carry the project check alone, at most once every kThrottleMs) until
// a check passes again; the failure demotes the device to symbolic addressing, and so does a
// failed upload. kResumeMs after the fallback, once no check fails, physical addressing is due
// again (the device uploads its project anew). Used by the channel's request chain and its
// connection's completions (which the channel lock keeps apart), and by the connection's host.
#pragma once

#include <atomic>

#include "platform/win/types.h"

namespace nx::cipnet {

class SymbolicFallback {
 public:
  static constexpr DWORD kThrottleMs = 2000;
  static constexpr DWORD kResumeMs = 60000;

  // The project check answered status 5: the throttle counts from `now`.
  void BlockResume(DWORD now);
  bool ResumeBlocked() const { return m_resumeBlocked.load(); }
  // The project check passed again: the next correlation error is reported again.
  void ClearResumeBlock();
  // True once per episode: whether the correlation error is news to the event log.
  bool TakeReport() { return !m_reported.exchange(true); }

  // The device's tags go as symbolic requests from `now` on.
  void Demote(DWORD now);
  bool Demoted() const { return m_demoted.load(); }
  // True once, ending the demotion, when kResumeMs passed since the last one and no project
  // check fails.
  bool IsPhysicalResumeDue(DWORD now);

  // True, taking `now` as the new reference, once kThrottleMs passed since the last reference.
  bool IsThrottleElapsed(DWORD now);

 private:
  std::atomic<bool> m_resumeBlocked{false};
  std::atomic<bool> m_reported{false};
  std::atomic<bool> m_demoted{false};
  std::atomic<DWORD> m_throttleTick{0};
  std::atomic<DWORD> m_fallbackTick{0};
};

}  // namespace nx::cipnet
