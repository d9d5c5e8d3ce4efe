// Objects that threads wait on, alone or several at once. The state of every such object
// lives under one process-wide lock, the dispatcher lock: a wait on several objects sees them
// all at one instant and takes them all at once, and a state change wakes exactly the threads
// that wait on that object.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/sync/kernel_object.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/tick_wait.h"

namespace nx::sync {

class WaitableObject : public KernelObject {
 public:
  // Both run with the dispatcher lock held.
  // True when a wait by that thread would be satisfied now.
  virtual bool IsSignalledFor(DWORD threadId) const = 0;
  // Takes the signal for that thread: an auto-reset event resets, a semaphore counts down,
  // a mutex becomes owned. Objects that stay signalled do nothing.
  virtual void Acquire(DWORD threadId) = 0;

 protected:
  // Wakes the threads waiting on this object; called with the dispatcher lock held after
  // a change that may satisfy them.
  void WakeWaiters();

 private:
  friend class WaitRegistration;
  std::vector<std::condition_variable_any*> m_waiters;
};

// The lock that guards the state of every waitable object: the innermost lock of all.
using DispatcherLock = std::unique_lock<OrderedMutex>;
DispatcherLock LockDispatcher();
// Debug builds: aborts unless the calling thread holds the dispatcher lock.
void AssertDispatcherHeld();

// A point on the steady clock, or none for a wait without limit.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;
Deadline DeadlineAfter(DWORD timeoutMs);

// Blocks, with the dispatcher lock held through `lock`, until ready() holds or the deadline
// passes. A change of any watched object wakes the thread to look again. Returns ready()'s
// last answer.
bool WaitUntil(DispatcherLock& lock, std::span<WaitableObject* const> watched, const std::function<bool()>& ready,
               Deadline deadline);
// The same, with the time-out counted on the tick (tick_wait.h).
bool WaitUntilOnTick(DispatcherLock& lock, std::span<WaitableObject* const> watched, const std::function<bool()>& ready,
                     const TickDeadline& deadline);

}  // namespace nx::sync
