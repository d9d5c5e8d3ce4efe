#include "drivers/protocols/enip/elementary.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace nx::enip {

std::uint64_t LoadElement(std::span<const std::uint8_t> data, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | data[i];
  return value;
}

void AppendElement(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

float SanitizeReal(std::uint32_t bits) {
  const std::uint32_t exponent = (bits >> 23) & 0xFF;
  return exponent == 0 || exponent == 0xFF ? 0.0f : std::bit_cast<float>(bits);
}

double SanitizeDreal(std::uint64_t bits) {
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  return exponent == 0 || exponent == 0x7FF ? 0.0 : std::bit_cast<double>(bits);
}

std::int64_t Truncate64(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value > -kLimit && value < kLimit)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::uint32_t Truncate32(double value) { return static_cast<std::uint32_t>(Truncate64(value)); }

float ClampToReal(double value) { return static_cast<float>(std::clamp(value, -kRealMax, kRealMax)); }

}  // namespace nx::enip
