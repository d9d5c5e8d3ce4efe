// What threads need from the operating system beyond the C++ library: the kernel's id of the
// calling thread and scheduling priorities.
#pragma once

namespace nx::sync {

// The kernel's id of the calling thread.
int CurrentOsThreadId();

// Schedules the thread with the kernel id at a priority level (THREAD_PRIORITY_IDLE ..
// THREAD_PRIORITY_TIME_CRITICAL): time-critical asks for real-time (SCHED_FIFO), idle for
// SCHED_IDLE, the levels between for a nice value. Where the system refuses (no privilege),
// the thread stays at or returns to normal scheduling; this never fails.
void ApplyThreadPriority(int osThreadId, int priority);

}  // namespace nx::sync
