#include "platform/service/process_priority.h"

#include <sched.h>
#include <sys/resource.h>

namespace nx::service {

bool RaiseProcessPriority() { return ::setpriority(PRIO_PROCESS, 0, -10) == 0; }

bool SetProcessAffinity(std::uint32_t mask) {
  if (mask == 0) return false;
  cpu_set_t processors;
  CPU_ZERO(&processors);
  for (int bit = 0; bit < 32; ++bit) {
    if ((mask & (1u << bit)) != 0) CPU_SET(bit, &processors);
  }
  return ::sched_setaffinity(0, sizeof processors, &processors) == 0;
}

}  // namespace nx::service
