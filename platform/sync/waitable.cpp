#include "platform/sync/waitable.h"

#include <algorithm>
#include <optional>

namespace nx::sync {

// Enters a waiting thread's condition variable into the lists of the watched objects for the
// duration of one wait.
class WaitRegistration {
 public:
  WaitRegistration(std::span<WaitableObject* const> watched, std::condition_variable_any& wakeUp)
      : m_watched(watched), m_wakeUp(wakeUp) {
    for (WaitableObject* object : m_watched) object->m_waiters.push_back(&m_wakeUp);
  }
  ~WaitRegistration() {
    for (WaitableObject* object : m_watched) {
      auto& waiters = object->m_waiters;
      waiters.erase(std::find(waiters.begin(), waiters.end(), &m_wakeUp));
    }
  }
  WaitRegistration(const WaitRegistration&) = delete;
  WaitRegistration& operator=(const WaitRegistration&) = delete;

 private:
  std::span<WaitableObject* const> m_watched;
  std::condition_variable_any& m_wakeUp;
};

void WaitableObject::WakeWaiters() {
  AssertDispatcherHeld();
  for (std::condition_variable_any* waiter : m_waiters) waiter->notify_one();
}

namespace {

OrderedMutex& Dispatcher() {
  // Never destroyed: threads that outlive main may still signal objects.
  static auto* dispatcher = new OrderedMutex(LockLevel::kDispatcher);
  return *dispatcher;
}

// Whether the calling thread's own condition variable is gone: set as the thread ends, for the
// waits that objects destroyed after it (at the thread's or the program's end) still make.
// Trivially destructible, so that it can be read until the thread is gone.
thread_local bool t_wakeUpGone = false;

struct ThreadWakeUpHolder {
  ~ThreadWakeUpHolder() { t_wakeUpGone = true; }
  std::condition_variable_any wakeUp;
};

// The condition variable the calling thread waits on, made once per thread (making one
// allocates its inner mutex): a thread is in one wait at a time, and a wake-up meant for an
// earlier wait finds no waiter. Once it is gone, `late` is made for the wait.
std::condition_variable_any& ThreadWakeUp(std::optional<std::condition_variable_any>& late) {
  if (t_wakeUpGone) return late.emplace();
  thread_local ThreadWakeUpHolder holder;
  return holder.wakeUp;
}

}  // namespace

DispatcherLock LockDispatcher() { return DispatcherLock(Dispatcher()); }

void AssertDispatcherHeld() { Dispatcher().AssertHeld("the dispatcher lock"); }

Deadline DeadlineAfter(DWORD timeoutMs) {
  if (timeoutMs == INFINITE) return std::nullopt;
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

bool WaitUntil(DispatcherLock& lock, std::span<WaitableObject* const> watched, const std::function<bool()>& ready,
               Deadline deadline) {
  AssertDispatcherHeld();
  if (ready()) return true;
  std::optional<std::condition_variable_any> late;
  std::condition_variable_any& wakeUp = ThreadWakeUp(late);
  WaitRegistration registration(watched, wakeUp);
  while (!ready()) {
    if (!deadline) {
      wakeUp.wait(lock);
    } else if (wakeUp.wait_until(lock, *deadline) == std::cv_status::timeout) {
      return ready();
    }
  }
  return true;
}

bool WaitUntilOnTick(DispatcherLock& lock, std::span<WaitableObject* const> watched, const std::function<bool()>& ready,
                     const TickDeadline& deadline) {
  AssertDispatcherHeld();
  if (ready()) return true;
  std::optional<std::condition_variable_any> late;
  std::condition_variable_any& wakeUp = ThreadWakeUp(late);
  WaitRegistration registration(watched, wakeUp);
  return WaitOnTick(wakeUp, lock, deadline, ready);
}

}  // namespace nx::sync
