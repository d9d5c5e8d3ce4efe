// What wakes a group's update thread: the exit request (stays set), a changed update rate and
// an item's first value (each taken by the wake-up that reports it), or the update period
// running out. The period is measured by the process's update clock, which tests replace to
// run the thread's passes one by one.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::opc {

class UpdateClock {
 public:
  virtual ~UpdateClock() = default;
  // Waits on `changed` (with `lock` held) until `signalled` is true or `milliseconds` have
  // passed; true when signalled.
  virtual bool Wait(std::unique_lock<nx::sync::OrderedMutex>& lock, std::condition_variable_any& changed,
                    DWORD milliseconds, const std::function<bool()>& signalled) = 0;
};

// The steady clock, unless a test has put its own in place (null restores it).
UpdateClock& GetUpdateClock();
void SetUpdateClockForTest(UpdateClock* clock);

enum class Wake { kExit, kRateChanged, kDataChanged, kTimeout };

class UpdateSignals {
 public:
  void RequestExit();
  void SignalRateChanged();
  void SignalDataChanged();
  // True when the exit is requested within `milliseconds` (real time); leaves the other
  // signals to the update thread.
  bool WaitForExit(DWORD milliseconds);
  // The first of exit, rate change, data change, or the time-out.
  Wake Wait(DWORD milliseconds);

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any m_changed;
  bool m_exit = false;
  bool m_rateChanged = false;
  bool m_dataChanged = false;
};

}  // namespace nx::opc
