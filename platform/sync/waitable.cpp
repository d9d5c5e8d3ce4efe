#include "platform/sync/waitable.h"

#include <algorithm>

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

// The condition variable the calling thread waits on, made once per thread (making one
// allocates its inner mutex): a thread is in one wait at a time, and a wake-up meant for an
// earlier wait finds no waiter.
std::condition_variable_any& ThreadWakeUp() {
  thread_local std::condition_variable_any wakeUp;
  return wakeUp;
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
  std::condition_variable_any& wakeUp = ThreadWakeUp();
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
  std::condition_variable_any& wakeUp = ThreadWakeUp();
  WaitRegistration registration(watched, wakeUp);
  return WaitOnTick(wakeUp, lock, deadline, ready);
}

}  // namespace nx::sync
