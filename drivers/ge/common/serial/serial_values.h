// Tag values from the data the GE serial controllers return, low byte first as they store
// them: a bit of discrete memory by its mask, the integer types, BCD, Float (infinities, NaNs,
// zeros and denormals read 0.0) and strings, whose registers may hold their bytes high byte
// first.
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::ge {

// The record's value from `data` (a block member's bytes, or a single read's); false for a
// type not decoded here or data too short.
bool DecodeGeSerialValue(CScanTag& record, std::span<const std::uint8_t> data);

// A string read on its own: its bytes up to the first 0 as 8-bit text into the tag's value.
void DecodeGeSerialString(CScanTag& record, std::span<const std::uint8_t> data);

}  // namespace nx::ge
