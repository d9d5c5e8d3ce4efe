// When a device's worker runs a pass. The worker looks every 250 ms: once the record
// selection interval has been reached it runs a pass that moves on to the next record;
// during a long interval (above 1000 ms) it serves waiting requests without moving, once
// the queue has held the same number of requests at five looks in a row. The interval is
// thus honoured in steps of 250 ms (100 acts as 250, 300 as 500), and a changed interval
// counts from the next look.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace nx::advsim {

enum class PlaybackPass { kNone, kAdvance, kServe };

class PlaybackSchedule {
 public:
  static constexpr DWORD kStepMs = 250;
  // Intervals above this serve steady queues between record moves.
  static constexpr DWORD kLongIntervalMs = 1000;
  // Looks with an unchanged queue length, after the one that saw it first.
  static constexpr int kSteadyLooks = 4;

  // One look, 250 ms after the previous one, with the device's interval and the requests
  // now queued.
  PlaybackPass Step(DWORD intervalMs, std::size_t queued);

 private:
  DWORD m_elapsedMs = 0;
  std::size_t m_lastQueued = 0;
  int m_steadyLooks = 0;
};

}  // namespace nx::advsim
