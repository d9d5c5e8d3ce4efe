// Tag values from the data the CCM controllers return, low byte first: a Boolean as the bit
// of its word (or byte) under its mask, the integer types, BCD, Float (infinities, NaNs, zeros
// and denormals read 0.0) and strings up to their first 0 byte.
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::ge::ccm {

// False for a type not decoded here or data too short.
bool DecodeCcmValue(CScanTag& record, std::span<const std::uint8_t> data);

}  // namespace nx::ge::ccm
