// The driver's fields of a scan tag record, kept in its driver area, and the placing of a
// checked address in the framework's read blocks: one block per device, memory class and
// block of the registry's block size (the data block number the second key); a value that
// would cross its block's end, or whose block starts beyond the key's 16 bits, is read on its
// own.
#pragma once

#include <cstdint>

#include "drivers/siemens/drv_s7_tcp/addresses.h"

class CScanTag;

namespace nx::s7tcp {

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

S7TagInfo TagInfoOf(const S7Address& address);

// The record's fields for the address of a device numbered `deviceNumber` by the driver.
void PlaceTag(CScanTag& record, const S7Address& address, int deviceNumber);

}  // namespace nx::s7tcp
