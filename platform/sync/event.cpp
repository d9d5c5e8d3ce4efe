/*
 * Set and Reset change m_set under the dispatcher lock; Acquire uses up the signal of an
 * auto-reset event and leaves a manual-reset one set.
 */
#include "platform/sync/event.h"

namespace nx::sync {

Event::Event(Kind kind, bool initiallySet) : m_kind(kind), m_set(initiallySet) {}

void Event::Set() {
  auto lock = LockDispatcher();
  m_set = true;
  WakeWaiters();
}

void Event::Reset() {
  auto lock = LockDispatcher();
  m_set = false;
}

bool Event::IsSignalledFor(DWORD) const { return m_set; }

void Event::Acquire(DWORD) {
  if (m_kind == Kind::AutoReset) m_set = false;
}

}  // namespace nx::sync
