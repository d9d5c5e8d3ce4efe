// A worker thread that runs one step each time an interval has passed on the tick
// (GetTickCount), counted from the end of the previous step (or from the start), until it is
// stopped: a slow step delays the next one. Tests drive the steps with a simulated tick.
//
// Stop signals the thread and joins it within a bound; a thread that does not end within the
// bound (a step waiting on a client that never returns) is left to end on its own, and Stop
// reports it so that the owner keeps alive what the step uses.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/types.h"

namespace nx::sync {

class Event;
class ThreadObject;

class PacedThread {
 public:
  static constexpr DWORD kDefaultJoinBoundMs = 10000;

  explicit PacedThread(DWORD intervalMs, DWORD joinBoundMs = kDefaultJoinBoundMs);
  // Stops a running thread.
  ~PacedThread();
  PacedThread(const PacedThread&) = delete;
  PacedThread& operator=(const PacedThread&) = delete;

  // Starts the steps; false when the thread cannot be created. Nothing when it already runs.
  bool Start(std::function<void()> step);
  // True when the thread had ended (or none ran) by the time Stop returned.
  bool Stop();
  bool IsRunning() const { return m_thread != nullptr; }

 private:
  const DWORD m_intervalMs;
  const DWORD m_joinBoundMs;
  // Auto-reset; shared with the thread, which may outlive this object after a failed join.
  std::shared_ptr<Event> m_stopEvent;
  std::shared_ptr<ThreadObject> m_thread;
};

}  // namespace nx::sync
