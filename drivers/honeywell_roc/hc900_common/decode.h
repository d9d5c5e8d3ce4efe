// A tag's value from the data its read brought (registers high byte first, a coil in the byte
// that holds it), as the controllers' drivers decode it: 32-bit values by the tag's word order;
// a Float whose exponent is all ones or all zeros reads as 0.0; a Boolean held as a float is
// true for a normal, non-zero number; a bit of a register is its masked bit, and the register
// counts as read from then on; BCD and LBCD from their digits.
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::hc900 {

// `data` starts at the tag's register, or at the byte holding its coil as bit `coilBit`. False
// when the data are too short or the type is none of the above; the value is then unchanged.
bool DecodeTagValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit);

}  // namespace nx::hc900
