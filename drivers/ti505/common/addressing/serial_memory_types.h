// The memory types of the 505 serial driver: their names, number ranges, data types, bit and
// index forms and access. A type's position is its area in the protocol's placement tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/protocols/ti505/placement.h"

namespace nx::ti505 {

// Which data types a memory type takes besides its default.
enum class SerialTypeGroup : std::uint8_t {
  Register,  // V, K, STW: Word, Short, Long, DWord, Float; Boolean with a bit
  Io,        // WX, WY: Word, Short, Long, DWord, Float
  Counter,   // drums and timers: Word, Short
  Discrete,  // X, Y, C: Boolean
};

enum class SerialBitForm : std::uint8_t { None, Bit, DrumStep };

struct SerialMemoryType {
  std::u16string_view name;
  Area area;
  std::uint32_t highest;  // numbers run from 1
  DATATYPE defaultType;
  SerialTypeGroup types;
  SerialBitForm bit;
  bool indexForm;  // arrays "[c]" or "[r][c]"
  bool readOnly;
};

std::span<const SerialMemoryType> SerialMemoryTypes();
const SerialMemoryType& SerialMemoryTypeOf(Area area);
// The type of a name in any case; null for none.
const SerialMemoryType* FindSerialMemoryType(std::u16string_view name);

// Elements an index form holds at most.
inline constexpr std::uint32_t kMaxSerialArrayElements = 100;
// A 32-bit value on WX or WY may not start on the last word of a page of this many words.
inline constexpr std::uint32_t kSerialIoPageWords = 1024;

}  // namespace nx::ti505
