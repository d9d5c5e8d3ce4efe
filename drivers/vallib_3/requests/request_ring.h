// A first-in first-out ring of request entries with its own lock, grown by a fixed step
// when full. The lock is held only for the ring's own manipulation.
//
// A ring that is empty is passed by without locking (it is looked at before every request,
// and nearly always empty): an entry pushed meanwhile is found by the next look.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sync/critical_section.h"
#include "platform/sync/scoped_lock.h"

template <typename Entry>
class CRequestRing {
 public:
  static constexpr std::size_t kGrowStep = 128;

  CRequestRing() = default;
  CRequestRing(const CRequestRing&) = delete;
  CRequestRing& operator=(const CRequestRing&) = delete;

  // Appends the entry; false when the ring cannot grow.
  bool Push(Entry entry) {
    Guard guard(m_lock);
    if (m_count == m_slots.size() && !Grow()) return false;
    m_slots[(m_head + m_count) % m_slots.size()] = std::move(entry);
    Publish(m_count + 1);
    return true;
  }
  // The head entry, moved out; nothing when empty.
  std::optional<Entry> Pop() {
    if (LooksEmpty()) return std::nullopt;
    Guard guard(m_lock);
    if (m_count == 0) return std::nullopt;
    std::optional<Entry> entry(std::move(m_slots[m_head]));
    m_slots[m_head] = Entry();
    m_head = (m_head + 1) % m_slots.size();
    Publish(m_count - 1);
    return entry;
  }
  // Calls `inspect` with the head entry (not removed) and returns its answer; `otherwise`
  // when empty.
  template <typename Inspect>
  bool PeekHead(Inspect inspect, bool otherwise) {
    if (LooksEmpty()) return otherwise;
    Guard guard(m_lock);
    return m_count == 0 ? otherwise : inspect(m_slots[m_head]);
  }
  std::size_t Count() {
    if (LooksEmpty()) return 0;
    Guard guard(m_lock);
    return m_count;
  }

 private:
  using Guard = nx::sync::ScopedLock<CCriticalSection>;

  bool LooksEmpty() const { return m_published.load(std::memory_order_acquire) == 0; }
  // The count changes under the lock only; its copy is what an unlocked look sees.
  void Publish(std::size_t count) {
    m_count = count;
    m_published.store(count, std::memory_order_release);
  }

  bool Grow() {
    try {
      std::vector<Entry> grown(m_slots.size() + kGrowStep);
      for (std::size_t i = 0; i < m_count; ++i) grown[i] = std::move(m_slots[(m_head + i) % m_slots.size()]);
      m_slots = std::move(grown);
      m_head = 0;
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  CCriticalSection m_lock{nx::sync::LockLevel::kRequestRing};
  std::vector<Entry> m_slots;
  std::size_t m_head = 0;
  std::size_t m_count = 0;
  std::atomic<std::size_t> m_published{0};
};
