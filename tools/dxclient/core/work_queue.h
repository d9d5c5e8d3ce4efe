// A first-in first-out ring of object pointers guarded by its own lock, that grows by a fixed
// step when a push finds it full. The client queues lost servers and servers to retry in it.
#pragma once

#include <memory>
#include <mutex>
#include <new>

#include "platform/sync/ordered_mutex.h"

namespace nx::dxclient {

template <typename T>
class CWorkQueue {
 public:
  explicit CWorkQueue(int growthStep) : m_growthStep(growthStep) {}
  CWorkQueue(const CWorkQueue&) = delete;
  CWorkQueue& operator=(const CWorkQueue&) = delete;

  int GetCount() const {
    std::lock_guard lock(m_lock);
    return m_count;
  }

  int GetCapacity() const {
    std::lock_guard lock(m_lock);
    return m_capacity;
  }

  // Appends `entry`, growing a full ring first; the entry is dropped when it cannot grow.
  void Push(T* entry) {
    std::lock_guard lock(m_lock);
    if (m_count == m_capacity) GrowLocked(m_capacity + m_growthStep);
    if (m_count == m_capacity) return;
    m_slots[m_write] = entry;
    m_write = m_write + 1 == m_capacity ? 0 : m_write + 1;
    ++m_count;
  }

  // Takes the oldest entry; false when the queue is empty.
  bool Pop(T*& entry) {
    std::lock_guard lock(m_lock);
    if (m_count == 0) return false;
    if (m_read == m_capacity) m_read = 0;
    entry = m_slots[m_read];
    m_read = m_read + 1 == m_capacity ? 0 : m_read + 1;
    --m_count;
    return true;
  }

  // Changes the capacity and returns it afterwards. Shrinking keeps a queue that holds
  // entries unchanged and frees an empty one; growing copies the entries in queue order to
  // the start of the new ring (on allocation failure the old ring stays).
  int Grow(int capacity) {
    std::lock_guard lock(m_lock);
    return GrowLocked(capacity);
  }

 private:
  int GrowLocked(int capacity) {
    if (capacity < m_capacity) {
      if (m_count > 0) return m_capacity;
      m_slots.reset();
      m_capacity = m_read = m_write = 0;
      return 0;
    }
    if (capacity == m_capacity) return m_capacity;
    std::unique_ptr<T*[]> slots(new (std::nothrow) T*[static_cast<std::size_t>(capacity)]);
    if (!slots) return m_capacity;
    int from = m_read == m_capacity ? 0 : m_read;
    for (int i = 0; i < m_count; ++i) {
      slots[i] = m_slots[from];
      from = from + 1 == m_capacity ? 0 : from + 1;
    }
    m_slots = std::move(slots);
    m_capacity = capacity;
    m_read = 0;
    m_write = m_count == capacity ? 0 : m_count;
    return m_capacity;
  }

  const int m_growthStep;
  int m_capacity = 0;
  int m_write = 0;
  int m_read = 0;
  int m_count = 0;
  std::unique_ptr<T*[]> m_slots;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTool};
};

}  // namespace nx::dxclient
