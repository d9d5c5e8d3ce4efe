// The S7 drivers' fields of a scan tag record, kept in its driver area: where the value lies
// (memory class, data block, offset, bit), how it is coded, its read block's size and its row
// of the driver's address table.
#pragma once

#include <cstdint>

#include "drivers/protocols/s7/memory_areas.h"

namespace nx::s7common {

using protocols::s7::MemoryClass;
using protocols::s7::ValueFormat;

// The internal tags "_Rack" and "_Slot" of the Ethernet driver's S7-300 and S7-400.
enum class InternalTag : std::uint8_t { None = 0, Rack = 1, Slot = 2 };

struct S7TagInfo {
  // The flag word's bits.
  static constexpr std::uint16_t kServedFromBlock = 1u << 0;
  static constexpr std::uint16_t kWriteAfterRead = 1u << 1;
  static constexpr std::uint16_t kReadBeforeWriteDone = 1u << 2;
  static constexpr std::uint16_t kBareBit = 1u << 4;
  static constexpr std::uint16_t kErrorLogged = 1u << 5;  // a read failure was told

  std::uint16_t flags = 0;
  MemoryClass memoryClass = MemoryClass::S200SMemory;
  ValueFormat format = ValueFormat::Plain;
  std::uint32_t offset = 0;
  std::uint32_t dataBlock = 0;
  std::int32_t bit = 0;
  std::uint32_t blockSize = 0;
  std::uint32_t row = 0;
  std::uint32_t byteAdjust = 0;
  InternalTag internal = InternalTag::None;
};

}  // namespace nx::s7common
