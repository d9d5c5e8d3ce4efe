// The process's scheduling: a raised priority (the platform's high priority class) and the
// processors it may run on. Either may be refused (no right to raise the priority, no such
// processor); that is no error for the caller, the process just runs as before.
#pragma once

#include <cstdint>

namespace nx::service {

// False when the system refused.
bool RaiseProcessPriority();
// Bit n of the mask allows processor n; false when the system refused (a mask of 0 changes
// nothing and is refused).
bool SetProcessAffinity(std::uint32_t mask);

}  // namespace nx::service
