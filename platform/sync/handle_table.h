// A table that hands out opaque numbers for shared objects. A number carries a slot index
// and the slot's generation, so a closed or stale number finds nothing even after its slot
// was reused. Numbers fit in 31 bits and are never 0: they are no addresses and can be
// kept in 32-bit fields.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::sync {

template <typename T>
class HandleTable {
 public:
  // Stores the object under a new number; 0 when the table is full.
  std::uintptr_t Add(std::shared_ptr<T> object) {
    std::lock_guard lock(m_mutex);
    std::uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      if (m_slots.size() >= kMaxSlots) return 0;
      index = static_cast<std::uint32_t>(m_slots.size());
      m_slots.push_back(Slot{});
    }
    m_slots[index].object = std::move(object);
    return Encode(index, m_slots[index].generation);
  }

  // The object stored under the number, or null.
  std::shared_ptr<T> Find(std::uintptr_t number) const {
    std::lock_guard lock(m_mutex);
    const auto index = IndexOf(number);
    return index ? m_slots[*index].object : nullptr;
  }

  // Takes the object out and retires the number. The caller receives the reference so that
  // the object is destroyed outside the table's lock.
  std::shared_ptr<T> Remove(std::uintptr_t number) {
    std::lock_guard lock(m_mutex);
    const auto index = IndexOf(number);
    if (!index) return nullptr;
    Slot& slot = m_slots[*index];
    std::shared_ptr<T> object = std::move(slot.object);
    slot.object.reset();
    slot.generation = slot.generation == kMaxGeneration ? 1 : slot.generation + 1;
    m_free.push_back(static_cast<std::uint32_t>(*index));
    return object;
  }

 private:
  static constexpr unsigned kIndexBits = 20;
  static constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
  static constexpr std::size_t kMaxSlots = kIndexMask - 1;
  static constexpr std::uint32_t kMaxGeneration = 2047;

  struct Slot {
    std::shared_ptr<T> object;
    std::uint32_t generation = 1;
  };

  static std::uintptr_t Encode(std::uint32_t index, std::uint32_t generation) {
    return (std::uintptr_t{generation} << kIndexBits) | (index + 1);
  }

  // The slot of a number that is in use, with the mutex held.
  std::optional<std::size_t> IndexOf(std::uintptr_t number) const {
    const std::uintptr_t low = number & kIndexMask;
    const std::uintptr_t generation = number >> kIndexBits;
    if (low == 0 || low > m_slots.size() || generation == 0 || generation > kMaxGeneration) return std::nullopt;
    const Slot& slot = m_slots[low - 1];
    if (!slot.object || slot.generation != generation) return std::nullopt;
    return low - 1;
  }

  mutable OrderedMutex m_mutex{LockLevel::kHandleTable};
  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
};

}  // namespace nx::sync
