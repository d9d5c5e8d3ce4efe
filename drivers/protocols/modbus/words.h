// Values that span registers, as the Modbus code names them: the word orders of
// drivers/protocols/common/word_order.h.
//
// Devices that hold one 32-bit (or 64-bit) value per register address lay the value out the same
// way; only their quantities count differently (see the registerBytes of ReadRegisters and
// WriteRegisters). Modbus drivers read floats that are not normal as 0 (ZeroIfNotNormal).
#pragma once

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
using protocols::ZeroIfNotNormal;

}  // namespace nx::modbus
