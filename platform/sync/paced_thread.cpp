#include "platform/sync/paced_thread.h"

#include <algorithm>
#include <array>

#include "platform/sync/event.h"
#include "platform/sync/thread.h"
#include "platform/sync/wait.h"
#include "platform/win/clock.h"

namespace nx::sync {

namespace {

// The longest single wait on the stop event: the tick is looked at again after it, so that
// a simulated tick's steps are seen promptly.
constexpr DWORD kWaitSliceMs = 10;

DWORD RunSteps(const std::shared_ptr<Event>& stopEvent, DWORD intervalMs, const std::function<void()>& step,
               DWORD startTick) {
  const std::array<std::shared_ptr<WaitableObject>, 1> stop{stopEvent};
  DWORD waitStart = startTick;
  for (;;) {
    const DWORD waited = win::TickElapsed(GetTickCount(), waitStart);
    if (waited >= intervalMs) {
      step();
      waitStart = GetTickCount();
      continue;
    }
    const DWORD slice = std::min(intervalMs - waited, kWaitSliceMs);
    if (WaitForObjects(stop, false, slice) != WAIT_TIMEOUT) return 0;
  }
}

}  // namespace

PacedThread::PacedThread(DWORD intervalMs, DWORD joinBoundMs) : m_intervalMs(intervalMs), m_joinBoundMs(joinBoundMs) {}

PacedThread::~PacedThread() { Stop(); }

bool PacedThread::Start(std::function<void()> step) {
  if (m_thread != nullptr) return true;
  auto stopEvent = std::make_shared<Event>(Event::Kind::AutoReset, false);
  // The first interval counts from the start, whenever the new thread gets to run.
  const DWORD startTick = GetTickCount();
  auto thread = ThreadObject::Start([stopEvent, interval = m_intervalMs, step = std::move(step),
                                     startTick] { return RunSteps(stopEvent, interval, step, startTick); },
                                    false);
  if (thread == nullptr) return false;
  m_stopEvent = std::move(stopEvent);
  m_thread = std::move(thread);
  return true;
}

bool PacedThread::Stop() {
  if (m_thread == nullptr) return true;
  m_stopEvent->Set();
  const bool joined = m_thread->Join(m_joinBoundMs);
  m_thread.reset();
  m_stopEvent.reset();
  return joined;
}

}  // namespace nx::sync
