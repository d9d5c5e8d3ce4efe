// A first-in first-out ring of elements, each operation under the queue's own lock. The ring
// grows by a fixed step when full and is shrunk to nothing only while empty.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::dde {

template <typename T>
class CLockedRingQueue {
 public:
  static constexpr std::size_t kGrowStep = 128;

  void Push(const T& element) {
    std::lock_guard lock(m_lock);
    if (m_count == m_buffer.size()) Grow();
    m_buffer[m_write] = element;
    m_write = (m_write + 1) % m_buffer.size();
    ++m_count;
  }

  // The oldest element, or nothing when the queue is empty.
  std::optional<T> Pop() {
    std::lock_guard lock(m_lock);
    if (m_count == 0) return std::nullopt;
    T element = m_buffer[m_read];
    m_read = (m_read + 1) % m_buffer.size();
    --m_count;
    return element;
  }

  std::size_t Count() const {
    std::lock_guard lock(m_lock);
    return m_count;
  }

  // Releases the ring; false (nothing changes) while elements are queued.
  bool Shrink() {
    std::lock_guard lock(m_lock);
    if (m_count != 0) return false;
    m_buffer = {};
    m_read = m_write = 0;
    return true;
  }

 private:
  // Copies the elements in queue order into a ring one step larger.
  void Grow() {
    std::vector<T> larger(m_buffer.size() + kGrowStep);
    for (std::size_t i = 0; i < m_count; ++i) larger[i] = m_buffer[(m_read + i) % m_buffer.size()];
    m_buffer = std::move(larger);
    m_read = 0;
    m_write = m_count;
  }

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::vector<T> m_buffer;
  std::size_t m_read = 0;
  std::size_t m_write = 0;
  std::size_t m_count = 0;
};

}  // namespace nx::dde
