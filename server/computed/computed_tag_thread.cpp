#include "server/computed/computed_tag_thread.h"

#include <algorithm>
#include <array>

#include "platform/sync/event.h"
#include "platform/sync/thread.h"
#include "platform/sync/wait.h"
#include "platform/win/clock.h"
#include "platform/win/last_error.h"
#include "server/computed/computed_tag_group.h"

namespace {

// The longest single wait on the stop event: the tick is looked at again after it, so that
// a simulated tick's steps are seen promptly.
constexpr DWORD kWaitSliceMs = 10;

DWORD RunPasses(const std::shared_ptr<nx::sync::Event>& stopEvent, CAdvancedTagGroup& root, DWORD startTick) {
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 1> stop{stopEvent};
  DWORD waitStart = startTick;
  for (;;) {
    const DWORD waited = nx::win::TickElapsed(GetTickCount(), waitStart);
    if (waited >= CComputedTagThread::kPassIntervalMs) {
      root.Process(CComputedTagThread::kPassIntervalMs);
      waitStart = GetTickCount();
      continue;
    }
    const DWORD slice = std::min(CComputedTagThread::kPassIntervalMs - waited, kWaitSliceMs);
    if (nx::sync::WaitForObjects(stop, false, slice) != WAIT_TIMEOUT) return 0;
  }
}

}  // namespace

CComputedTagThread::CComputedTagThread(DWORD joinBoundMs) : m_joinBoundMs(joinBoundMs) {}

CComputedTagThread::~CComputedTagThread() { Stop(); }

void CComputedTagThread::Start(CAdvancedTagGroup& root) {
  if (m_thread != nullptr) return;
  auto stopEvent = std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::AutoReset, false);
  // The first wait counts from the start, whenever the new thread gets to run.
  const DWORD startTick = GetTickCount();
  auto thread = nx::sync::ThreadObject::Start(
      [stopEvent, root = &root, startTick] { return RunPasses(stopEvent, *root, startTick); }, false);
  if (thread == nullptr) {
    const DWORD error = GetLastError();
    throw error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY);
  }
  m_stopEvent = std::move(stopEvent);
  m_thread = std::move(thread);
}

bool CComputedTagThread::Stop() {
  if (m_thread == nullptr) return true;
  m_stopEvent->Set();
  const bool joined = m_thread->Join(m_joinBoundMs);
  m_thread.reset();
  m_stopEvent.reset();
  return joined;
}
