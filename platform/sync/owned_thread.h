// A thread owned by one object: started with any routine (at a priority, normal where the
// system refuses it), asked whether it has ended, and joined with a bound: Join(timeout)
// gives up after the bound and leaves the thread running (and owned). Destroying a thread
// that still runs waits for it (its routine may use its owner and the module's code), so the
// owner makes every blocking step of the routine stoppable and joins with its bound first
// where it must not wait long. A thread that overran its bound (a call into a vendor library
// or a data source that never returns) can be retired: let go to end on its own, with
// nothing waiting for it; its routine then holds what it uses by shared owners.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/os_thread.h"
#include "platform/sync/thread.h"
#include "platform/win/types.h"

namespace nx::sync {

class OwnedThread {
 public:
  OwnedThread() = default;
  ~OwnedThread() {
    if (m_thread.joinable()) m_thread.join();
  }
  OwnedThread(const OwnedThread&) = delete;
  OwnedThread& operator=(const OwnedThread&) = delete;

  // Starts `routine` on a new thread at `priority` (THREAD_PRIORITY_IDLE ..
  // THREAD_PRIORITY_TIME_CRITICAL; normal scheduling where the system refuses it); false when
  // one already runs here or the system refuses a thread.
  template <typename Routine>
  bool Start(Routine routine, int priority = THREAD_PRIORITY_NORMAL) {
    if (m_thread.joinable()) return false;
    auto state = std::make_shared<State>();
    try {
      m_thread = std::thread([state, priority, routine = std::move(routine)]() mutable {
        if (priority != THREAD_PRIORITY_NORMAL) ApplyThreadPriority(CurrentOsThreadId(), priority);
        routine();
        state->MarkEnded();
      });
    } catch (const std::system_error&) {
      return false;
    }
    m_state = std::move(state);
    return true;
  }

  // Started and not yet joined or let go.
  bool Owned() const { return m_thread.joinable(); }

  // The routine has returned (the thread may still be finishing its last step).
  bool Ended() const { return m_state != nullptr && m_state->ended.load(); }

  // Waits up to `timeoutMs` for the routine to return, then joins the thread. True when
  // nothing is left running (also when no thread was started); false after the bound,
  // with the thread still owned.
  bool Join(DWORD timeoutMs) {
    if (!m_thread.joinable()) return true;
    if (!m_state->WaitEnded(timeoutMs)) return false;
    m_thread.join();
    return true;
  }

  // Joins within `timeoutMs`, or else lets the thread go to end on its own (nothing waits for
  // it any more, the destructor neither); true when it had ended.
  bool JoinOrRetire(DWORD timeoutMs) {
    if (Join(timeoutMs)) return true;
    m_thread.detach();
    return false;
  }

 private:
  struct State {
    OrderedMutex mutex{LockLevel::kThreadJoin};
    std::condition_variable_any changed;
    std::atomic<bool> ended{false};

    void MarkEnded() {
      std::lock_guard lock(mutex);
      ended.store(true);
      changed.notify_all();
    }
    bool WaitEnded(DWORD timeoutMs) {
      std::unique_lock lock(mutex);
      return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return ended.load(); });
    }
  };

  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace nx::sync
