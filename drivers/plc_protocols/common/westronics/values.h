// Tag values of the Westronics registers as the wire carries them: each register high byte
// first, 32-bit values low word first, except a float of a device with one 32-bit register per
// float, which comes high word first; an SM100's point value is a signed register scaled by
// its decimal placement.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/values/datatype.h"
#include "drivers/protocols/common/word_order.h"
#include "platform/win/types.h"

class CVariantValue;

namespace nx::westronics {

struct ValueLayout {
  bool coil = false;
  std::uint16_t bitMask = 0;  // a coil's bit in its byte, or a register bit in the register's value
  bool oneBy32Float = false;
  bool sm100Float = false;
  std::uint16_t placement = 0xFFFF;  // an SM100 point's decimal places; 0xFFFF: not read yet
};

inline constexpr std::uint16_t kPlacementUnknown = 0xFFFF;

protocols::WordOrder OrderOf(const ValueLayout& layout);

// The value at the start of `data`: false for a type without a conversion or data too short.
bool DecodeValue(const ValueLayout& layout, DATATYPE type, std::span<const BYTE> data, CVariantValue& value);

// An SM100 point's register from a value: the value times ten to its placement, cut to an
// integer (nothing while the placement is not known).
std::optional<std::uint16_t> Sm100Register(double value, std::uint16_t placement);

}  // namespace nx::westronics
