// The S5 floating-point format KG: a signed exponent byte, then a 24-bit two's complement
// mantissa normalised to 0.1xxx (bit 22 the leading bit), value = mantissa x 2^exponent.
#pragma once

#include <cstdint>
#include <optional>

namespace nx::protocols::s5 {

// The KG value as a 32-bit number, exponent byte highest. 0 and 0x80000000 are zero; results
// outside the single-precision range read as 0.0.
float KgToFloat(std::uint32_t kg);

// The KG number of `value`; 0.0 is 0x80000000. Nothing for values KG cannot hold (too large,
// infinite or not a number).
std::optional<std::uint32_t> FloatToKg(float value);

}  // namespace nx::protocols::s5
