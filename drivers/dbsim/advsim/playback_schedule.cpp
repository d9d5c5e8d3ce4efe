/*
 * Counts looks and resets all its counters whenever a pass is due, so every wait starts afresh.
 */
#include "drivers/dbsim/advsim/playback_schedule.h"

namespace nx::advsim {

PlaybackPass PlaybackSchedule::Step(DWORD intervalMs, std::size_t queued) {
  m_elapsedMs += kStepMs;
  if (m_elapsedMs >= intervalMs) {
    m_elapsedMs = 0;
    m_lastQueued = 0;
    m_steadyLooks = 0;
    return PlaybackPass::kAdvance;
  }
  if (intervalMs <= kLongIntervalMs || queued == 0) return PlaybackPass::kNone;
  if (queued != m_lastQueued) {
    m_lastQueued = queued;
    m_steadyLooks = 0;
    return PlaybackPass::kNone;
  }
  // With an interval of 5000 and 3 requests queued throughout, look 1 notes the 3 and looks 2 to 5
  // count to 4, which serves.
  if (++m_steadyLooks < kSteadyLooks) return PlaybackPass::kNone;
  m_lastQueued = 0;
  m_steadyLooks = 0;
  return PlaybackPass::kServe;
}

}  // namespace nx::advsim
