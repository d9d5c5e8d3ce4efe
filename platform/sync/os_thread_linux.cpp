#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/sync/os_thread.h"
#include "platform/sync/thread.h"

namespace nx::sync {
namespace {

// Real-time priority of time-critical threads: above every normal thread, well below the
// kernel's own interrupt threads (50).
constexpr int kTimeCriticalFifoPriority = 10;

int NiceValueOf(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_LOWEST:
      return 10;
    case THREAD_PRIORITY_BELOW_NORMAL:
      return 5;
    case THREAD_PRIORITY_ABOVE_NORMAL:
      return -5;
    case THREAD_PRIORITY_HIGHEST:
      return -10;
    default:
      return 0;
  }
}

bool SetPolicy(int osThreadId, int policy, int staticPriority) {
  sched_param param{};
  param.sched_priority = staticPriority;
  return sched_setscheduler(osThreadId, policy, &param) == 0;
}

void ApplyNormalScheduling(int osThreadId, int nice) {
  SetPolicy(osThreadId, SCHED_OTHER, 0);
  // Linux applies PRIO_PROCESS with a thread id to that thread alone.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(osThreadId), nice) != 0 && nice < 0) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(osThreadId), 0);
  }
}

}  // namespace

int CurrentOsThreadId() { return static_cast<int>(gettid()); }

void ApplyThreadPriority(int osThreadId, int priority) {
  if (priority == THREAD_PRIORITY_TIME_CRITICAL && SetPolicy(osThreadId, SCHED_FIFO, kTimeCriticalFifoPriority)) return;
  if (priority == THREAD_PRIORITY_IDLE && SetPolicy(osThreadId, SCHED_IDLE, 0)) return;
  ApplyNormalScheduling(osThreadId, NiceValueOf(priority));
}

}  // namespace nx::sync
