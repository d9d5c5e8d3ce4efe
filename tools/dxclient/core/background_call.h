// One call run on an owned thread while the user-interface thread waits for it in steps of
// 10 ms, asking a busy indicator between steps whether the user cancelled. A cancelled wait
// returns at once; the thread finishes its call on its own, its result is dropped, and it is
// joined before the next call or when the owner goes (let go after a bound, should the call
// never return: the routine holds what it uses by shared owners).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/sync/tick_wait.h"
#include "tools/dxclient/core/client_services.h"

namespace nx::dxclient {

template <typename Result>
class BackgroundCall {
 public:
  static constexpr DWORD kStepMs = 10;
  // How long the owner waits at the end for a call that still runs.
  static constexpr DWORD kFinishBoundMs = 2000;

  BackgroundCall() = default;
  ~BackgroundCall() { Finish(); }
  BackgroundCall(const BackgroundCall&) = delete;
  BackgroundCall& operator=(const BackgroundCall&) = delete;

  // Runs `work` (returning a Result) on a new thread, after the previous one is finished;
  // false when no thread can start.
  template <typename Work>
  bool Start(Work work) {
    Finish();
    auto state = std::make_shared<State>();
    const bool started = m_thread.Start([state, work = std::move(work)]() mutable {
      Result result = work();
      std::lock_guard lock(state->lock);
      state->result = std::move(result);
      state->done = true;
      state->changed.notify_all();
    });
    if (started) m_state = std::move(state);
    return started;
  }

  // Waits for the call's result with `message` in the busy indicator; nothing when the user
  // cancelled.
  std::optional<Result> Wait(const ClientServices& services, const CString& message) {
    std::unique_ptr<BusyIndicator> busy = services.showBusy ? services.showBusy(message) : nullptr;
    std::unique_lock lock(m_state->lock);
    while (!nx::sync::WaitOnTick(m_state->changed, lock, kStepMs, [this] { return m_state->done; })) {
      lock.unlock();
      const bool cancelled = busy != nullptr && busy->Cancelled();
      lock.lock();
      if (cancelled && !m_state->done) return std::nullopt;
    }
    return std::move(m_state->result);
  }

  // Joins the thread of the last call (letting it go when it does not end within the bound).
  void Finish() {
    if (m_thread.Owned()) m_thread.JoinOrRetire(kFinishBoundMs);
    m_state.reset();
  }

 private:
  struct State {
    nx::sync::OrderedMutex lock{nx::sync::LockLevel::kTool};
    std::condition_variable_any changed;
    bool done = false;
    Result result{};
  };

  std::shared_ptr<State> m_state;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::dxclient
