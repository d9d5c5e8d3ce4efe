// The settings the server keeps with each TIWAY device: the bit order of the word memory types
// (whether bit 1 of a V, K, WX, WY or SS word is its most or its least significant bit), saved
// behind the name "Tiway_Device_Prop" and in XML as "BitOrder". While the device's tags are in
// use, loads keep the order in use. The object also holds two small tables of the runtime's, in
// memory only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::ti505 {

struct TiwayDeviceSettings {
  std::uint32_t bitOrder = 1;  // 0: bit 1 is the MSB; 1: bit 1 is the LSB
};

// Eight slots of the runtime's entries (tags); a null slot is free. Used on the driver's
// thread only.
class TiwayRuntimeSlots {
 public:
  static constexpr std::size_t kSlots = 8;

  // The slot the entry now holds, or kSlots when all are taken.
  std::size_t Add(void* entry);
  void Free(void* entry);
  void* At(std::size_t slot) const { return slot < kSlots ? m_slots[slot] : nullptr; }

 private:
  std::array<void*, kSlots> m_slots{};
};

class CTiwayDeviceProp final : public kit::SchemaProp<TiwayDeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, its version and bit order (the run-time tables start empty).
  CTiwayDeviceProp(CTableObj* owner, CTiwayDeviceProp* source);

  int GetBitOrder() {
    return static_cast<int>(Inspect([](const TiwayDeviceSettings& s) { return s.bitOrder; }));
  }
  // Marks the device modified when the order changes.
  void SetBitOrder(int order) { ChangeMember(&TiwayDeviceSettings::bitOrder, order != 0 ? 1u : 0u); }

  TiwayRuntimeSlots& FirstTable() { return m_first; }
  TiwayRuntimeSlots& SecondTable() { return m_second; }

  using SchemaProp::Load;
  using SchemaProp::Save;
  // Keeps the order while the device is in use.
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  // A failed write leaves the save successful.
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;

 private:
  void AppendSummaryPart(CString& text, const TiwayDeviceSettings& settings) override;

  TiwayRuntimeSlots m_first;
  TiwayRuntimeSlots m_second;
};

}  // namespace nx::ti505
