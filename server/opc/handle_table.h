// Server handles, connection cookies and request IDs: 32-bit values that a client holds and
// hands back. Each value names a slot of a table and carries the slot's generation, so a value
// is never an address, a value whose object is gone is refused, and a slot that is used again
// issues values that differ from every earlier one until its generation wraps.
//
// Value layout: the low kIndexBits bits are the slot index, the high bits the generation
// (never 0, so no issued value is 0). Freed slots are reused oldest first, which puts as many
// other handles as possible between two values of one slot.
//
// Look-ups take a shared lock and may run on any number of threads; adding and removing take
// it exclusively. A look-up is a snapshot: the caller keeps the object alive by other means.
// Unlike platform/sync's table of shared objects, this one owns nothing (objects add and remove
// themselves) and its look-up, the hot path of every OPC call, takes no reference.
#pragma once

#include <cstdint>
#include <deque>
#include <shared_mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::opc {

class HandleTableBase {
 public:
  static constexpr unsigned kIndexBits = 20;
  static constexpr std::uint32_t kCapacity = std::uint32_t{1} << kIndexBits;

  // The number of live entries.
  std::size_t Count() const;

 protected:
  // A new value naming `object`; 0 when the table is full.
  std::uint32_t AddEntry(void* object);
  // Frees the entry of `value`; false when the value names no live entry.
  bool RemoveEntry(std::uint32_t value);
  // The object of a live value, else null.
  void* FindEntry(std::uint32_t value) const;

 private:
  struct Slot {
    void* object = nullptr;
    std::uint32_t generation = 1;
  };

  static std::uint32_t Index(std::uint32_t value) { return value & (kCapacity - 1); }
  static std::uint32_t Generation(std::uint32_t value) { return value >> kIndexBits; }

  mutable nx::sync::OrderedSharedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::vector<Slot> m_slots;
  std::deque<std::uint32_t> m_free;
};

template <typename T>
class HandleTable : public HandleTableBase {
 public:
  std::uint32_t Add(T* object) { return AddEntry(object); }
  bool Remove(std::uint32_t value) { return RemoveEntry(value); }
  T* Find(std::uint32_t value) const { return static_cast<T*>(FindEntry(value)); }
  bool IsValid(std::uint32_t value) const { return FindEntry(value) != nullptr; }
};

}  // namespace nx::opc
