// The last data of each message the controller sent a device: thirteen slots (one per message
// kind), each with an entry per address prefix, and in the subscription slots a new-data flag
// that a push sets and a write to the slot's _NEWDATA tag clears. The link thread stores; the
// request cycle reads, clears flags and resets the tightening ID. One lock of its own, a leaf,
// guards every access.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/weather_host_tools/drv_torque_tcp/tag_table.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::torque {

enum class StoreSlot : std::uint8_t {
  ParameterSet,
  JobInfo,
  Vin,
  LastResult,
  Alarm,
  Identifiers,
  AutoManual,
  ParameterSetIds,
  ToolData,
  Time,
  AutoDisable,
  ParameterSetData,
  OldResult,
};
inline constexpr std::size_t kSlotCount = 13;
inline constexpr std::size_t kEntryCount = 16;

// The slot a message with `mid` fills; none for messages the store does not keep.
std::optional<StoreSlot> SlotOfMid(std::uint32_t mid);
// The slot a tag group reads; none for the command groups.
std::optional<StoreSlot> SlotOfGroup(TagGroup group);
// The seven slots that subscriptions fill (they carry the new-data flag).
bool IsSubscriptionSlot(StoreSlot slot);

class MessageStore {
 public:
  // Copies `data` into the slot's entry and, in a subscription slot, sets its new-data flag.
  void Store(StoreSlot slot, std::size_t entry, std::span<const std::uint8_t> data);
  // What `look` makes of an entry's data and new-data flag, under the lock; `data` is empty
  // and `stored` false when nothing was stored.
  template <class Look>
  auto Inspect(StoreSlot slot, std::size_t entry, Look&& look) const {
    std::lock_guard lock(m_mutex);
    const Entry& e = At(slot, entry);
    return look(std::span<const std::uint8_t>(e.data), e.stored, e.newData);
  }
  // Clears the new-data flag of a subscription slot's entry.
  void ClearNewData(StoreSlot slot, std::size_t entry);
  // Overwrites `width` characters at `offset` of a stored entry with '0'; false when nothing
  // is stored there or the data is too short.
  bool ZeroField(StoreSlot slot, std::size_t entry, std::size_t offset, std::size_t width);
  // Frees every entry of every slot.
  void Clear();

 private:
  struct Entry {
    std::vector<std::uint8_t> data;
    bool stored = false;
    bool newData = false;
  };
  const Entry& At(StoreSlot slot, std::size_t entry) const;
  Entry& At(StoreSlot slot, std::size_t entry);

  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  std::array<std::array<Entry, kEntryCount>, kSlotCount> m_slots;
};

}  // namespace nx::torque
