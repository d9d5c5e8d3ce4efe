// One I/O thread of a port, started at time-critical priority (normal where the system
// refuses) for each time the port opens. A run of the thread is asked to stop and then
// waited for within a bound; every wait inside a run is bounded and ends early when the run
// is asked to stop (Run::Sleep), so a run ends promptly unless it is inside the driver's
// receive hook. A run that is not waited for to its end is kept and waited for by the
// destructor, so nothing a run uses goes away before it ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::sync {
class ThreadObject;
}  // namespace nx::sync

class CDeliveryGauge;

class CIoThread {
 public:
  // The state of one run: its stop request and its sleeps.
  class Run {
   public:
    bool StopRequested() const;
    // Sleeps up to `duration`, less when woken (Notify) or asked to stop; false once asked
    // to stop. For the thread's polling pace, in real time: what it waits for (bytes, a
    // frame to send) comes in real time.
    bool Sleep(std::chrono::milliseconds duration);
    // The same for a delay the protocol sets (the RTS drop after a frame), counted on the
    // tick (platform/sync/tick_wait.h).
    bool SleepOnTick(DWORD ms);
    void RequestStop();
    void Notify();

   private:
    friend class CIoThread;
    mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPortState};
    std::condition_variable_any m_changed;
    bool m_stop = false;
    bool m_notified = false;
    std::atomic<bool> m_ended{false};
  };

  using Body = std::function<void(Run& run)>;

  // How long a stop waits for a run that is inside the driver's receive hook.
  static constexpr std::chrono::milliseconds kDeliveryGrace{200};
  static constexpr std::chrono::milliseconds kNoLimit{-1};

  // `deliveries`, when given, tells the stops whether a thread of the port is inside the
  // driver's receive hook.
  explicit CIoThread(const CDeliveryGauge* deliveries = nullptr);
  // Stops the current run and waits for every run to end, without limit.
  ~CIoThread();
  CIoThread(const CIoThread&) = delete;
  CIoThread& operator=(const CIoThread&) = delete;

  // Starts a run of `body` on a new thread (a run still going on is stopped first); false
  // when the system refuses a thread.
  bool Start(Body body);
  // Asks the current run to stop and waits for its end: at most `bound` (kNoLimit: without
  // limit), and no longer than kDeliveryGrace while a thread of the port is inside the
  // driver's receive hook. A run stopped from its own thread is not waited for. True when
  // the run has ended (or none was going on).
  bool Stop(std::chrono::milliseconds bound);
  // Wakes the current run's sleep.
  void Notify();
  // A run is going on and has not been asked to stop.
  bool IsRunning() const;
  // The caller is the current run's thread.
  bool IsCurrent() const;

 private:
  void Retire(std::shared_ptr<nx::sync::ThreadObject> thread);

  const CDeliveryGauge* const m_deliveries;
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPortState};
  std::shared_ptr<Run> m_run;
  std::shared_ptr<nx::sync::ThreadObject> m_thread;
  std::vector<std::shared_ptr<nx::sync::ThreadObject>> m_retired;  // stopped, not yet ended
};
