// A list of events that driver threads append to and a test reads and waits on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "tests/support/wait_until.h"

namespace nx::driver_test {

inline constexpr std::chrono::milliseconds kDefaultWait{5000};

template <typename Event>
class Recorder {
 public:
  void Add(Event event) {
    {
      std::lock_guard lock(m_mutex);
      m_events.push_back(std::move(event));
    }
    m_changed.notify_all();
  }

  std::vector<Event> Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
  }

  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
  }

  std::size_t CountIf(const std::function<bool(const Event&)>& match) const {
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const Event& event : m_events) count += match(event) ? 1 : 0;
    return count;
  }

  // Drops every event; returns how many there were.
  std::size_t Clear() {
    std::lock_guard lock(m_mutex);
    const std::size_t dropped = m_events.size();
    m_events.clear();
    return dropped;
  }

  // The latest event; nothing while there is none.
  std::optional<Event> Last() const {
    std::lock_guard lock(m_mutex);
    if (m_events.empty()) return std::nullopt;
    return m_events.back();
  }

  // Waits until at least `count` events are recorded; false when the time passes first.
  bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
  }

  // Waits until an event matches; false when the time passes first.
  bool WaitFor(const std::function<bool(const Event&)>& match, std::chrono::milliseconds timeout = kDefaultWait) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
      for (const Event& event : m_events) {
        if (match(event)) return true;
      }
      return false;
    });
  }

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  mutable std::condition_variable_any m_changed;
  std::vector<Event> m_events;
};

// For state that has no recorder.
using nx::test::WaitUntil;

}  // namespace nx::driver_test
