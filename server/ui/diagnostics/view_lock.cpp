#include "server/ui/diagnostics/view_lock.h"

namespace nx::diagnostics {

bool ViewLock::TakeIfFree(std::thread::id caller) {
  if (m_depth > 0 && m_holder != caller) return false;
  m_holder = caller;
  ++m_depth;
  return true;
}

void ViewLock::Lock() {
  nx::sync::CheckLockOrder(this, kLevel);
  const std::thread::id caller = std::this_thread::get_id();
  {
    std::unique_lock state(m_state);
    m_freed.wait(state, [&] { return TakeIfFree(caller); });
  }
  nx::sync::NoteLockTaken(this, kLevel);
}

bool ViewLock::TryLockFor(std::chrono::milliseconds limit) {
  nx::sync::CheckLockOrder(this, kLevel);
  const std::thread::id caller = std::this_thread::get_id();
  {
    std::unique_lock state(m_state);
    if (!m_freed.wait_for(state, limit, [&] { return TakeIfFree(caller); })) return false;
  }
  nx::sync::NoteLockTaken(this, kLevel);
  return true;
}

void ViewLock::Unlock() {
  nx::sync::NoteLockReleased(this);
  std::lock_guard state(m_state);
  if (--m_depth > 0) return;
  m_holder = std::thread::id();
  m_freed.notify_one();
}

}  // namespace nx::diagnostics
