// Timed waits on the installed tick source (GetTickCount, platform/win/clock.h): the real
// tick in the server, a simulated one in tests, so that time-outs, pauses and watchdogs of
// drivers, plug-ins and tools run on a test's clock. Every time-out is counted in tick
// milliseconds from its start and holds across the tick's wrap.
//
// On the real tick a wait sleeps for the whole time left; a simulated tick tells nobody when
// it moves, so a wait on it looks at the tick again every millisecond. Waits that only bound
// how long a thread may take to end (joins, stops) stay on the steady clock: a test that
// holds its tick still must not hang them.
#pragma once

#include <chrono>
#include <condition_variable>

#include "platform/win/clock.h"
#include "platform/win/types.h"

namespace nx::sync {

// A time-out that started on the tick: `timeoutMs` from its start, or never passing when it
// is kTickInfinite.
class TickDeadline {
 public:
  static constexpr DWORD kTickInfinite = 0xFFFFFFFF;

  explicit TickDeadline(DWORD timeoutMs) : TickDeadline(GetTickCount(), timeoutMs) {}
  TickDeadline(DWORD startTick, DWORD timeoutMs) : m_start(startTick), m_timeoutMs(timeoutMs) {}

  // Milliseconds still to go: kTickInfinite for a wait without end, 0 once passed.
  DWORD Left() const {
    if (m_timeoutMs == kTickInfinite) return kTickInfinite;
    const DWORD elapsed = nx::win::TickElapsed(GetTickCount(), m_start);
    return elapsed >= m_timeoutMs ? 0 : m_timeoutMs - elapsed;
  }
  bool Passed() const { return Left() == 0; }
  // Milliseconds since the start, across a wrap.
  DWORD Elapsed() const { return nx::win::TickElapsed(GetTickCount(), m_start); }
  // Counts again from now.
  void Restart() { m_start = GetTickCount(); }

 private:
  DWORD m_start;
  DWORD m_timeoutMs;
};

// The longest real wait before a timed wait looks at the tick again, `leftMs` being what is
// left of its time-out.
inline std::chrono::milliseconds RealWaitSlice(DWORD leftMs) {
  return std::chrono::milliseconds(nx::win::TickIsReal() ? leftMs : 1);
}

// Waits on `changed` (`lock` held, as for the condition variable's own waits) until `ready()`
// holds or the deadline passes on the tick; returns ready(). `Condition` is a
// std::condition_variable or std::condition_variable_any.
template <typename Condition, typename Lock, typename Ready>
bool WaitOnTick(Condition& changed, Lock& lock, const TickDeadline& deadline, Ready ready) {
  while (!ready()) {
    const DWORD left = deadline.Left();
    if (left == 0) return false;
    if (left == TickDeadline::kTickInfinite) {
      changed.wait(lock);
    } else {
      changed.wait_for(lock, RealWaitSlice(left));
    }
  }
  return true;
}

template <typename Condition, typename Lock, typename Ready>
bool WaitOnTick(Condition& changed, Lock& lock, DWORD timeoutMs, Ready ready) {
  return WaitOnTick(changed, lock, TickDeadline(timeoutMs), ready);
}

// A pause of `ms` on the tick, not to be woken early.
void PauseOnTick(DWORD ms);

}  // namespace nx::sync
