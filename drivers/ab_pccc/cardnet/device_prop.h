// The settings object the server keeps with each device of the card driver: the request size
// and, for the modular SLC, the configuration of its 30 I/O slots. The binary record goes
// through the kit's settings schema (the slot table as a part of its own); the XML lists the
// configured slots by module name.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/pccc/slc_modules.h"

class CDevice;

namespace nx::cardnet {

inline constexpr std::uint16_t kDefaultRequestSize = 230;
inline constexpr std::size_t kModuleTableBytes = 3 * pccc::kSlcSlots;
using ModuleTable = std::array<std::uint8_t, kModuleTableBytes>;

struct CardDeviceSettings {
  std::uint16_t requestSize = kDefaultRequestSize;
  pccc::SlcSlotTable slots{};  // every byte 255: no slot configured
};

class CCardDeviceProp final : public kit::SchemaProp<CardDeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  CCardDeviceProp(CTableObj* owner, CCardDeviceProp* source);

  int GetRequestSize();
  // Stores a new size unless the device is in use; marks the record modified when it changed.
  void SetRequestSize(int size);
  ModuleTable GetModuleTable();
  void SetModuleTable(const ModuleTable& table);
  pccc::SlcSlotTable Slots();
  // Stores new slots unless the device is in use.
  void SetSlots(const pccc::SlcSlotTable& slots);
  // The slot of a word of the input (or output) image and the word within it, or -1 and -1.
  pccc::SlotWord FindSlotForWord(int wordOffset, bool input);

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, CardDeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const CardDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const CardDeviceSettings& settings) override;
  bool Modular() const;

  CDevice* const m_device;  // the owner as a device; null for other owners
};

}  // namespace nx::cardnet
