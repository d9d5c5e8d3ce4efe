/*
 * Maps message IDs and tag groups onto the same slots, so that a tag finds the data its message
 * left, and keeps the last data of each slot and entry. Store replaces an entry whole, Inspect
 * reads it, and ClearNewData, ZeroField and Clear change it. Each of them holds m_mutex for its
 * whole run, so a reader sees data and flags that belong together.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/message_store.h"

#include <algorithm>

#include "drivers/protocols/open_protocol/mids.h"

namespace nx::torque {

namespace mid = open_protocol::mid;

std::optional<StoreSlot> SlotOfMid(std::uint32_t id) {
  switch (id) {
    case mid::kParameterSetSelected:
      return StoreSlot::ParameterSet;
    case mid::kJobInfo:
      return StoreSlot::JobInfo;
    case mid::kVin:
      return StoreSlot::Vin;
    case mid::kLastResult:
      return StoreSlot::LastResult;
    // Both alarm messages fill one slot, so the later replaces the earlier; the field layouts go
    // by the data's length, 33 or 36.
    case mid::kAlarm:
    case mid::kAlarmStatus:
      return StoreSlot::Alarm;
    case mid::kIdentifiers:
      return StoreSlot::Identifiers;
    case mid::kAutoManual:
      return StoreSlot::AutoManual;
    case mid::kParameterSetIds:
      return StoreSlot::ParameterSetIds;
    case mid::kToolData:
      return StoreSlot::ToolData;
    case mid::kTime:
      return StoreSlot::Time;
    case mid::kAutoDisable:
      return StoreSlot::AutoDisable;
    case mid::kParameterSetData:
      return StoreSlot::ParameterSetData;
    case mid::kOldResult:
      return StoreSlot::OldResult;
    default:
      return std::nullopt;
  }
}

std::optional<StoreSlot> SlotOfGroup(TagGroup group) {
  switch (group) {
    case TagGroup::Psn:
      return StoreSlot::ParameterSetIds;
    case TagGroup::Psd:
      return StoreSlot::ParameterSetData;
    case TagGroup::Pset:
      return StoreSlot::ParameterSet;
    case TagGroup::Job:
      return StoreSlot::JobInfo;
    case TagGroup::ToolData:
      return StoreSlot::ToolData;
    case TagGroup::Vin:
      return StoreSlot::Vin;
    case TagGroup::Ltr:
      return StoreSlot::LastResult;
    case TagGroup::Otr:
      return StoreSlot::OldResult;
    case TagGroup::Alarm:
      return StoreSlot::Alarm;
    case TagGroup::Time:
      return StoreSlot::Time;
    case TagGroup::Identifiers:
      return StoreSlot::Identifiers;
    case TagGroup::AutoManual:
      return StoreSlot::AutoManual;
    case TagGroup::AutoDisable:
      return StoreSlot::AutoDisable;
    default:
      return std::nullopt;
  }
}

// Rests on the enum's order: AutoManual, the last of the seven, is 6. A slot inserted before it
// would need a new limit here.
bool IsSubscriptionSlot(StoreSlot slot) { return static_cast<std::size_t>(slot) <= 6; }

// Takes no lock, so the caller must hold m_mutex. An entry above 15 is clamped to 15, which keeps
// the index in range but makes 15 and 20 the same entry.
const MessageStore::Entry& MessageStore::At(StoreSlot slot, std::size_t entry) const {
  return m_slots[static_cast<std::size_t>(slot)][std::min(entry, kEntryCount - 1)];
}

MessageStore::Entry& MessageStore::At(StoreSlot slot, std::size_t entry) {
  return m_slots[static_cast<std::size_t>(slot)][std::min(entry, kEntryCount - 1)];
}

void MessageStore::Store(StoreSlot slot, std::size_t entry, std::span<const std::uint8_t> data) {
  std::lock_guard lock(m_mutex);
  Entry& e = At(slot, entry);
  e.data.assign(data.begin(), data.end());
  e.stored = true;
  if (IsSubscriptionSlot(slot)) e.newData = true;
}

void MessageStore::ClearNewData(StoreSlot slot, std::size_t entry) {
  std::lock_guard lock(m_mutex);
  At(slot, entry).newData = false;
}

bool MessageStore::ZeroField(StoreSlot slot, std::size_t entry, std::size_t offset, std::size_t width) {
  std::lock_guard lock(m_mutex);
  Entry& e = At(slot, entry);
  // The offset is tested first, since size minus offset would wrap for an offset past the end; the
  // subtraction also avoids an overflow of offset + width.
  if (!e.stored || offset > e.data.size() || e.data.size() - offset < width) return false;
  // Writes the digit '0', not a zero byte, because the fields are text; the new-data flag stays as
  // it is.
  std::fill_n(e.data.begin() + static_cast<std::ptrdiff_t>(offset), width, std::uint8_t{'0'});
  return true;
}

void MessageStore::Clear() {
  std::lock_guard lock(m_mutex);
  for (auto& slot : m_slots) {
    // An empty Entry also resets both flags, so Inspect then reports nothing stored.
    for (Entry& e : slot) e = Entry{};
  }
}

}  // namespace nx::torque
