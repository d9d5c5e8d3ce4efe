// Objects reached through handles instead of pointers: a handle names a slot and the
// generation of the object that held it, so a handle kept after its object went (in a queued
// request, a block record's copy of a tag's fields) finds nothing, never a freed object or the
// one that took the slot since. Generations are counted across every table of one kind, so not
// even a table made again at the same place gives an old handle a match. Freed slots are used
// again first. The owner's lock guards a table.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace nx::cipnet {

struct SlotHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: nothing
  explicit operator bool() const { return generation != 0; }
  bool operator==(const SlotHandle&) const = default;
};

template <typename T>
class HandleSlots {
 public:
  SlotHandle Add(T value) {
    std::uint32_t index = 0;
    if (m_free.empty()) {
      index = static_cast<std::uint32_t>(m_slots.size());
      m_slots.emplace_back();
    } else {
      index = m_free.back();
      m_free.pop_back();
    }
    Slot& slot = m_slots[index];
    slot.generation = NextGeneration();
    slot.value.emplace(std::move(value));
    ++m_used;
    return {index, slot.generation};
  }

  T* Find(SlotHandle handle) {
    if (!handle || handle.slot >= m_slots.size()) return nullptr;
    Slot& slot = m_slots[handle.slot];
    return slot.generation == handle.generation && slot.value ? &*slot.value : nullptr;
  }

  // The object, out of its slot: every handle of it finds nothing from now on.
  std::optional<T> Take(SlotHandle handle) {
    T* found = Find(handle);
    if (found == nullptr) return std::nullopt;
    std::optional<T> taken(std::move(*found));
    Slot& slot = m_slots[handle.slot];
    slot.value.reset();
    slot.generation = 0;
    m_free.push_back(handle.slot);
    --m_used;
    return taken;
  }

  std::size_t Count() const { return m_used; }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::optional<T> value;
  };

  static std::uint32_t NextGeneration() {
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t generation = ++last;
    while (generation == 0) generation = ++last;  // after a wrap: 0 stays "nothing"
    return generation;
  }

  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
  std::size_t m_used = 0;
};

}  // namespace nx::cipnet
