// A first-in first-out ring of request entries with its own lock, grown by a fixed step
// when full. The lock is held only for the ring's own manipulation.
#pragma once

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
    ++m_count;
    return true;
  }
  // The head entry, moved out; nothing when empty.
  std::optional<Entry> Pop() {
    Guard guard(m_lock);
    if (m_count == 0) return std::nullopt;
    std::optional<Entry> entry(std::move(m_slots[m_head]));
    m_slots[m_head] = Entry();
    m_head = (m_head + 1) % m_slots.size();
    --m_count;
    return entry;
  }
  // Calls `inspect` with the head entry (not removed) and returns its answer; `otherwise`
  // when empty.
  template <typename Inspect>
  bool PeekHead(Inspect inspect, bool otherwise) {
    Guard guard(m_lock);
    return m_count == 0 ? otherwise : inspect(m_slots[m_head]);
  }
  std::size_t Count() {
    Guard guard(m_lock);
    return m_count;
  }

 private:
  using Guard = nx::sync::ScopedLock<CCriticalSection>;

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
};
