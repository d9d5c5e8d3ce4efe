// One wait over what a thread that works with other processes waits for at once: named events
// that another process sets, this process's own waitable objects (a stop event, or any handle
// WaitForSingleObject takes) and other processes' ends (a process descriptor from pidfd_open,
// readable once the process has ended). The time-out counts on the tick (tick_wait.h).
//
// The sources are looked at in their order, so an earlier one wins when several are set. A
// wait blocks on this process's objects when it has any, so that they end it at once; the
// others it looks at again every kWaitAnySliceMs. Without own objects it blocks on the process
// descriptors, and with named events only it sleeps a slice between two looks.
#pragma once

#include <span>

#include "platform/sync/named_objects.h"
#include "platform/win/types.h"

namespace nx::sync {

// The longest time between two looks at the sources a wait does not block on.
inline constexpr DWORD kWaitAnySliceMs = 10;

struct WaitSource {
  enum class Kind { kNamedEvent, kObject, kProcess };

  // Ends the wait when set; an auto-reset event is cleared for this waiter.
  static WaitSource Named(NamedEvent& event) { return {Kind::kNamedEvent, &event, nullptr, -1}; }
  // Ends the wait when signalled for the calling thread, and is taken as a wait takes it.
  static WaitSource Object(HANDLE handle) { return {Kind::kObject, nullptr, handle, -1}; }
  // Ends the wait once the process has ended, and every wait after.
  static WaitSource Process(int pidfd) { return {Kind::kProcess, nullptr, nullptr, pidfd}; }

  Kind kind;
  NamedEvent* namedEvent;
  HANDLE object;
  int pidfd;
};

// Waits until one of the sources is set or `timeoutMs` (INFINITE: no bound) has passed on the
// tick. WAIT_OBJECT_0 + the index of the source that ended it (the first set, in order), or
// WAIT_TIMEOUT; WAIT_FAILED (the last error says why) for no sources or more than
// MAXIMUM_WAIT_OBJECTS, a handle that is not a waitable object, or a process descriptor the
// system refuses.
DWORD WaitForAny(std::span<const WaitSource> sources, DWORD timeoutMs);

}  // namespace nx::sync
