// The S7 address check: the tokens of an address text matched against the syntax table for
// the device's model, then the checks of type, access, range and size in a fixed order, each
// failing with its code; and the two internal tags "_Rack" and "_Slot" of the S7-300 and
// S7-400. A valid address yields everything the scan tag and its read block need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/protocols/s7/memory_areas.h"
#include "drivers/siemens/s7_common/tag_info.h"

namespace nx::s7tcp {

using protocols::s7::MemoryClass;
using protocols::s7::ValueFormat;

// The bytes of the driver's scan block buffer: no read block may be longer.
inline constexpr std::uint32_t kScanBlockBytes = 222;
// The registry's block size as a read block can use it: 1 to the scan block buffer's size.
std::uint32_t UsableBlockSize(std::uint32_t registryValue);

using s7common::InternalTag;

struct S7Address {
  std::size_t row = 0;  // of the syntax table
  int model = -1;
  DATATYPE type = DATATYPE_DEFAULT;  // completed: the native type for Default, arrays as type + 20
  int access = 0;                    // completed: 0 read only, 1 read/write
  MemoryClass memoryClass = MemoryClass::DataBlock;
  ValueFormat format = ValueFormat::Plain;
  bool bareBit = false;
  std::uint32_t offset = 0;     // the byte offset (counters and timers: the element number)
  std::uint32_t dataBlock = 0;  // data blocks: the block number; V memory 1
  int bit = -1;
  std::uint32_t bitMask = 0xFFFFFFFFu;  // 1 shl bit for bits
  std::uint32_t dataSize = 0;           // bytes of the value, the array or the string
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::uint32_t position = 0;    // the first byte read for the value in its area
  std::uint32_t byteAdjust = 0;  // bytes the value starts after `position`
  std::uint32_t blockSize = 0;
  InternalTag internal = InternalTag::None;

  bool IsArray() const { return type >= DATATYPE_STRING_ARRAY; }
  // Read with the other scalar tags of its block, not on its own.
  bool InBlock() const { return !IsArray() && type != DATATYPE_STRING && internal == InternalTag::None; }
  std::uint32_t BlockIndex() const { return blockSize == 0 ? 0 : position / blockSize; }
};

struct SyntaxRow;
// Whether the row takes a tag of `type` (arrays as type + 20) on the model.
bool RowTakesType(const SyntaxRow& row, DATATYPE type, int model);

// Checks `text` for a device of `model` (-1: a model the driver does not have, code 4) with the
// tag's `type` (arrays as type + 20, Default -1) and `access` (-1 default, 0, 1); returns the
// check code (kAddressValid and the others of driver_hooks.h) and, when valid, the address.
int ParseS7Address(std::u16string_view text, int model, std::uint32_t blockSize, int type, int access,
                   S7Address& address);

// The normal form of a valid address text: without blanks, in upper case.
std::u16string NormalAddressText(std::u16string_view text);

}  // namespace nx::s7tcp
