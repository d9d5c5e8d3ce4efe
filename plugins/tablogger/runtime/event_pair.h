// Two auto-reset events that one thread waits on together, as the runtime's threads wait on
// "quit" and "work to do". A wait returns the lowest-numbered event that is set (and clears
// it), or nothing when the time-out passes first.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/sync/ordered_mutex.h"

namespace nx::tablogger {

class EventPair {
 public:
  void Set(size_t index) {
    {
      std::lock_guard lock(m_lock);
      m_set.at(index) = true;
    }
    m_changed.notify_all();
  }

  std::optional<size_t> Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    if (!m_changed.wait_for(lock, timeout, [this] { return m_set[0] || m_set[1]; })) return std::nullopt;
    const size_t index = m_set[0] ? 0 : 1;
    m_set[index] = false;
    return index;
  }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerState};
  std::condition_variable_any m_changed;
  std::array<bool, 2> m_set{};
};

}  // namespace nx::tablogger
