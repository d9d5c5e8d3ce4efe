// Binary-coded decimal: one decimal digit in each 4 bits, the lowest digit in the lowest bits.
#pragma once

#include <cstdint>
#include <optional>

namespace nx::protocols {

// The number `digits` (1 to 16) BCD digits hold; nothing when a nibble is above 9.
std::optional<std::uint64_t> FromBcd(std::uint64_t bcd, unsigned digits);

// The digits' weights summed as a controller's own conversion does, nibbles above 9 included
// (0x00FF in 4 digits is 15 x 10 + 15 = 165); `digits` from 1 to 16.
std::uint64_t WeighBcdDigits(std::uint64_t bcd, unsigned digits);

// The BCD form of `value` in `digits` digits (1 to 16); nothing when it has more digits.
std::optional<std::uint64_t> ToBcd(std::uint64_t value, unsigned digits);

}  // namespace nx::protocols
