// Numbers of the keypad panel in packed BCD, two digits a byte, most significant first: the
// keypad value in five bytes (ten digits) holding the value times 10 to the power of its
// decimal count, which follows in a byte of its own; the arrow bounds in four bytes (eight
// digits), whole numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace nx::protocols::opti {

inline constexpr std::size_t kKeypadBcdBytes = 5;
inline constexpr std::size_t kBoundBcdBytes = 4;
inline constexpr int kKeypadDigits = 10;

struct KeypadNumber {
  std::array<std::uint8_t, kKeypadBcdBytes> bcd{};
  std::uint8_t decimals = 0;
};

// The coding of `value`: as many decimals as the ten digits leave beside its integer digits (10
// below 1), at most `suffix` when one is given (>= 0), trailing zeros dropped. Nothing for a
// negative value, one of more than ten integer digits, or one that is not finite.
std::optional<KeypadNumber> EncodeKeypad(double value, int suffix);
// The value the ten digits and the decimal count give; nothing when a nibble is above 9 or the
// count above 10.
std::optional<double> DecodeKeypad(std::span<const std::uint8_t, kKeypadBcdBytes> bcd, std::uint8_t decimals);

// A bound of up to eight digits; nothing above 99,999,999.
std::optional<std::array<std::uint8_t, kBoundBcdBytes>> EncodeBound(std::uint32_t value);
std::optional<std::uint32_t> DecodeBound(std::span<const std::uint8_t, kBoundBcdBytes> bcd);

}  // namespace nx::protocols::opti
