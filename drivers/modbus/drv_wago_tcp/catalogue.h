// The catalogue of I/O modules a WAGO 750-series coupler can carry, and the module records of
// a device's slots: what each module puts into the coupler's process image (digital and
// analog channels, status and control registers) and the value types of its channels.
#pragma once

#include <array>
#include <cstdint>

#include "common/values/datatype.h"
#include "platform/win/types.h"

namespace nx::wago {

inline constexpr int kCatalogueSize = 108;
inline constexpr int kGenericModule = 0;
inline constexpr int kBinarySpacer = 94;
// The serial interface modules: 3-byte 100, 102-104; 5-byte 101, 105-107.
inline constexpr int kFirstSerialModule = 100;
inline constexpr int kLastSerialModule = 107;
// The driver's texts of a module: its display name and its group name (as tag names use it).
inline constexpr UINT kDisplayNameBase = 6000;
inline constexpr UINT kGroupNameBase = 7000;

inline constexpr int kSlotCount = 64;

inline bool IsSerialModule(int index) { return index >= kFirstSerialModule && index <= kLastSerialModule; }
inline bool IsFiveByteSerialModule(int index) { return index == 101 || (index >= 105 && index <= 107); }

struct ModuleCounts {
  std::uint8_t digitalInputs = 0;
  std::uint8_t digitalOutputs = 0;
  std::uint8_t inputWords = 0;
  std::uint8_t outputWords = 0;
  std::uint8_t controlRegisters = 0;
  std::uint8_t statusRegisters = 0;
  std::uint8_t analogInputs = 0;
  std::uint8_t analogOutputs = 0;

  bool operator==(const ModuleCounts&) const = default;
};

struct CatalogueEntry {
  const char16_t* displayName;
  const char16_t* groupName;
  ModuleCounts counts;
  bool scaledTemperature;
  DATATYPE inputType;  // DATATYPE_DEFAULT: none
  DATATYPE outputType;
  bool siemensFormat;
};

// The entry at `index` (0 to kCatalogueSize - 1).
const CatalogueEntry& CatalogueAt(int index);

// One slot's module as the project stores it (32 bytes there).
struct ModuleRecord {
  std::int32_t index = -1;  // catalogue index; -1: the slot is empty
  std::uint16_t displayNameId = 0;
  std::uint16_t groupNameId = 0;
  ModuleCounts counts;
  std::int32_t scaledTemperature = 0;
  std::int32_t inputType = DATATYPE_DEFAULT;
  std::int32_t outputType = DATATYPE_DEFAULT;
  std::int32_t siemensFormat = 0;

  bool Empty() const { return index < 0; }
  bool operator==(const ModuleRecord&) const = default;
};

using SlotList = std::array<ModuleRecord, kSlotCount>;

// The record of a catalogue module as the catalogue gives it.
ModuleRecord ModuleFromCatalogue(int index);

}  // namespace nx::wago
