// The driver's timer thread: every 10 ms it measures the time since its previous pass on
// the tick (GetTickCount, so a wrap of the counter still gives the right small value) and
// runs one pass with it. The passes keep a fixed schedule on the tick: the time a pass takes
// is not added to the interval. It asks for time-critical priority and runs at normal priority
// where the system refuses.
//
// Stop signals the thread and joins it within a bound. A thread that does not end within
// the bound (its pass is stuck in a call that does not return) is left to end on its own:
// Stop reports it and the owner must keep what the pass uses alive.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/types.h"

namespace nx::sync {
class Event;
class ThreadObject;
}  // namespace nx::sync

class CTimerThread {
 public:
  using Pass = std::function<void(DWORD elapsedMs)>;

  static constexpr DWORD kPassIntervalMs = 10;
  static constexpr DWORD kDefaultJoinBoundMs = 10000;

  explicit CTimerThread(DWORD joinBoundMs = kDefaultJoinBoundMs);
  // Stops a running thread.
  ~CTimerThread();
  CTimerThread(const CTimerThread&) = delete;
  CTimerThread& operator=(const CTimerThread&) = delete;

  // Starts the thread; throws the system error code (a DWORD) when it cannot be created.
  // Nothing when it already runs.
  void Start(Pass pass);
  // True when the thread had ended (or none ran) by the time Stop returned; false when it
  // was left running after the bound.
  bool Stop();
  bool IsRunning() const { return m_thread != nullptr; }

 private:
  const DWORD m_joinBoundMs;
  // Auto-reset; shared with the thread, which may outlive this object after a failed join.
  std::shared_ptr<nx::sync::Event> m_stopEvent;
  std::shared_ptr<nx::sync::ThreadObject> m_thread;
};
