// Values that span registers, as the Modbus code names them: the word orders of
// drivers/protocols/common/word_order.h, and the bits of the serial drivers' tag options that
// hold a tag's order.
//
// Devices that hold one 32-bit (or 64-bit) value per register address lay the value out the same
// way; only their quantities count differently (see the registerBytes of ReadRegisters and
// WriteRegisters). Modbus drivers read floats that are not normal as 0 (ZeroIfNotNormal).
#pragma once

#include <cstdint>

#include "drivers/protocols/common/word_order.h"

namespace nx::modbus {

using protocols::GetDouble;
using protocols::GetFloat;
using protocols::GetU16;
using protocols::GetU32;
using protocols::GetU64;
using protocols::PutDouble;
using protocols::PutFloat;
using protocols::PutU16;
using protocols::PutU32;
using protocols::PutU64;
using protocols::RegisterBitMask;
using protocols::WordOrder;
using protocols::WordOrderOf;
using protocols::ZeroIfNotNormal;

// The bits of a Modbus serial tag's options word (the RTU, ASCII and Plus drivers') that hold
// its order: the Modbus byte order (each register high byte first), the first word low and the
// first double word low.
inline constexpr protocols::WordOrderBits kOrderOptions{
    .highByteFirst = 1u << 2, .lowWordFirst = 1u << 1, .lowDwordFirst = 1u << 7};

constexpr WordOrder OrderOfOptions(std::uint32_t options) {
  return protocols::WordOrderFromBits(options, kOrderOptions);
}

}  // namespace nx::modbus
