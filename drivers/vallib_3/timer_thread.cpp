#include "drivers/vallib_3/timer_thread.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/sync/event.h"
#include "platform/sync/thread.h"
#include "platform/sync/wait.h"
#include "platform/win/clock.h"
#include "platform/win/last_error.h"

namespace {

// How long to wait for the pass due at `due`: at most one interval, nothing when it is due.
DWORD WaitBefore(DWORD due, DWORD now) {
  const auto ahead = static_cast<std::int32_t>(due - now);
  return static_cast<DWORD>(std::clamp<std::int32_t>(ahead, 0, CTimerThread::kPassIntervalMs));
}

// The pass after the one due at `due`, which ended at `now`: one interval later, so that a pass
// that starts late or runs a few milliseconds does not push every later pass back. After a
// stall of a whole interval or more, or a tick that stands still or steps back, the schedule
// starts again from now instead of running the missed passes back to back.
DWORD NextDue(DWORD due, DWORD now) {
  const DWORD next = due + CTimerThread::kPassIntervalMs;
  const auto ahead = static_cast<std::int32_t>(next - now);
  const auto interval = static_cast<std::int32_t>(CTimerThread::kPassIntervalMs);
  return ahead > -interval && ahead <= interval ? next : now + CTimerThread::kPassIntervalMs;
}

DWORD RunPasses(const std::shared_ptr<nx::sync::Event>& stopEvent, const CTimerThread::Pass& pass, DWORD startTick) {
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 1> stop{stopEvent};
  DWORD previous = startTick;
  DWORD due = startTick + CTimerThread::kPassIntervalMs;
  while (nx::sync::WaitForObjects(stop, false, WaitBefore(due, GetTickCount())) == WAIT_TIMEOUT) {
    const DWORD now = GetTickCount();
    pass(nx::win::TickElapsed(now, previous));
    previous = now;
    due = NextDue(due, GetTickCount());
  }
  return 0;
}

}  // namespace

CTimerThread::CTimerThread(DWORD joinBoundMs) : m_joinBoundMs(joinBoundMs) {}

CTimerThread::~CTimerThread() { Stop(); }

void CTimerThread::Start(Pass pass) {
  if (m_thread != nullptr) return;
  auto stopEvent = std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::AutoReset, false);
  // The first pass measures from the start, whenever the new thread gets to run.
  const DWORD startTick = GetTickCount();
  auto thread = nx::sync::ThreadObject::Start(
      [stopEvent, pass = std::move(pass), startTick] { return RunPasses(stopEvent, pass, startTick); }, true);
  if (thread == nullptr) {
    const DWORD error = GetLastError();
    throw error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY);
  }
  thread->SetPriority(THREAD_PRIORITY_TIME_CRITICAL);  // falls back to normal on its own
  m_stopEvent = std::move(stopEvent);
  m_thread = std::move(thread);
  m_thread->Resume();
}

bool CTimerThread::Stop() {
  if (m_thread == nullptr) return true;
  m_stopEvent->Set();
  const bool joined = m_thread->Join(m_joinBoundMs);
  m_thread.reset();
  m_stopEvent.reset();
  return joined;
}
