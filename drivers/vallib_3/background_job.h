// One piece of work that a channel runs beside its ticks (a tag import, a tag generation):
// started on a thread of its own, looked at on later ticks, and its result handed over on
// the first tick after it has ended. The tick never waits for the work.
// A job destroyed while its work still runs waits for the work to end.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "platform/sync/owned_thread.h"

template <typename Result>
class CBackgroundJob {
 public:
  CBackgroundJob() = default;
  CBackgroundJob(const CBackgroundJob&) = delete;
  CBackgroundJob& operator=(const CBackgroundJob&) = delete;

  // Starts `work` (a callable returning Result); false when a job runs already or the system
  // refuses a thread.
  template <typename Work>
  bool Start(Work work) {
    auto slot = std::make_shared<std::optional<Result>>();
    if (!m_thread.Start([slot, work = std::move(work)]() mutable { slot->emplace(work()); })) return false;
    m_result = std::move(slot);
    return true;
  }

  // Started and its result not yet taken.
  bool Running() const { return m_thread.Owned(); }

  // The result once the work has ended; nothing while it runs or when no job was started.
  std::optional<Result> TakeResult() {
    // The work has returned: its thread ends at once.
    if (!m_thread.Owned() || !m_thread.Ended() || !m_thread.Join(kEndingBoundMs)) return std::nullopt;
    std::optional<Result> result = std::move(*m_result);
    m_result.reset();
    return result;
  }

 private:
  static constexpr DWORD kEndingBoundMs = 1000;

  std::shared_ptr<std::optional<Result>> m_result;
  nx::sync::OwnedThread m_thread;  // last: it ends before the result goes
};
