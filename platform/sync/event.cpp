#include "platform/sync/event.h"

namespace nx::sync {

Event::Event(Kind kind, bool initiallySet) : kind_(kind), set_(initiallySet) {}

void Event::Set() {
  auto lock = LockDispatcher();
  set_ = true;
  WakeWaiters();
}

void Event::Reset() {
  auto lock = LockDispatcher();
  set_ = false;
}

bool Event::IsSignalledFor(DWORD) const { return set_; }

void Event::Acquire(DWORD) {
  if (kind_ == Kind::AutoReset) set_ = false;
}

}  // namespace nx::sync
