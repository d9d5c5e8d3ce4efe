#include "platform/sync/waitable.h"

#include <algorithm>

namespace nx::sync {

// Enters a waiting thread's condition variable into the lists of the watched objects for the
// duration of one wait.
class WaitRegistration {
 public:
  WaitRegistration(std::span<WaitableObject* const> watched, std::condition_variable_any& wakeUp)
      : watched_(watched), wakeUp_(wakeUp) {
    for (WaitableObject* object : watched_) object->waiters_.push_back(&wakeUp_);
  }
  ~WaitRegistration() {
    for (WaitableObject* object : watched_) {
      auto& waiters = object->waiters_;
      waiters.erase(std::find(waiters.begin(), waiters.end(), &wakeUp_));
    }
  }
  WaitRegistration(const WaitRegistration&) = delete;
  WaitRegistration& operator=(const WaitRegistration&) = delete;

 private:
  std::span<WaitableObject* const> watched_;
  std::condition_variable_any& wakeUp_;
};

void WaitableObject::WakeWaiters() {
  AssertDispatcherHeld();
  for (std::condition_variable_any* waiter : waiters_) waiter->notify_one();
}

namespace {

OrderedMutex& Dispatcher() {
  // Never destroyed: threads that outlive main may still signal objects.
  static auto* dispatcher = new OrderedMutex(LockLevel::kDispatcher);
  return *dispatcher;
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
  std::condition_variable_any wakeUp;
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

}  // namespace nx::sync
