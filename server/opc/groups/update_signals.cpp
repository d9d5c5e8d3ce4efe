/*
 * Lets a group's update thread sleep until a flag is raised or its period ends. The setters raise
 * flags under one lock and notify every waiter; Wait consumes rate and data flags one per call,
 * while WaitForExit watches the exit flag alone.
 */
#include "server/opc/groups/update_signals.h"

#include <atomic>
#include <chrono>

#include "platform/sync/ordered_mutex.h"

namespace nx::opc {
namespace {

class SteadyClock final : public UpdateClock {
 public:
  bool Wait(std::unique_lock<nx::sync::OrderedMutex>& lock, std::condition_variable_any& changed, DWORD milliseconds,
            const std::function<bool()>& signalled) override {
    return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled);
  }
};

SteadyClock g_steadyClock;
std::atomic<UpdateClock*> g_testClock{nullptr};

}  // namespace

UpdateClock& GetUpdateClock() {
  // Read once, so that a reset between the null check and the use cannot yield null.
  UpdateClock* const test = g_testClock;
  return test != nullptr ? *test : g_steadyClock;
}

void SetUpdateClockForTest(UpdateClock* clock) { g_testClock = clock; }

void UpdateSignals::RequestExit() {
  std::lock_guard lock(m_lock);
  m_exit = true;
  m_changed.notify_all();
}

void UpdateSignals::SignalRateChanged() {
  std::lock_guard lock(m_lock);
  m_rateChanged = true;
  m_changed.notify_all();
}

void UpdateSignals::SignalDataChanged() {
  std::lock_guard lock(m_lock);
  m_dataChanged = true;
  m_changed.notify_all();
}

bool UpdateSignals::WaitForExit(DWORD milliseconds) {
  std::unique_lock lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_exit; });
}

Wake UpdateSignals::Wait(DWORD milliseconds) {
  std::unique_lock lock(m_lock);
  const auto signalled = [this] { return m_exit || m_rateChanged || m_dataChanged; };
  if (!GetUpdateClock().Wait(lock, m_changed, milliseconds, signalled)) return Wake::kTimeout;
  if (m_exit) return Wake::kExit;
  // With rate and data both set, this call returns kRateChanged and the next returns kDataChanged
  // without sleeping, unless an exit comes first.
  if (m_rateChanged) {
    m_rateChanged = false;
    return Wake::kRateChanged;
  }
  m_dataChanged = false;
  return Wake::kDataChanged;
}

}  // namespace nx::opc
