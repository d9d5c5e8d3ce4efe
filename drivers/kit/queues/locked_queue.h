// A queue that several threads push to and take from, under a lock of its own that nothing
// else is taken under.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/sync/ordered_mutex.h"

namespace nx::kit {

template <class T>
class LockedQueue {
 public:
  void Push(T value) {
    std::lock_guard lock(m_lock);
    m_items.push_back(std::move(value));
  }
  // Back at the head, as if never taken.
  void PushFront(T value) {
    std::lock_guard lock(m_lock);
    m_items.push_front(std::move(value));
  }
  std::optional<T> Pop() {
    std::lock_guard lock(m_lock);
    if (m_items.empty()) return std::nullopt;
    T value = std::move(m_items.front());
    m_items.pop_front();
    return value;
  }
  // Everything queued, in order, leaving the queue empty.
  std::deque<T> TakeAll() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_items, {});
  }
  bool Empty() {
    std::lock_guard lock(m_lock);
    return m_items.empty();
  }
  std::size_t Size() {
    std::lock_guard lock(m_lock);
    return m_items.size();
  }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  std::deque<T> m_items;
};

}  // namespace nx::kit
