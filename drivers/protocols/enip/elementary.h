// Elementary CIP values on the wire: little-endian loads and stores of each width, the rules
// a Logix value takes on its way to and from a number (reals that are no usable number read
// as 0, reals become integers by truncation), with no knowledge of a tag's data type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::enip {

inline constexpr double kRealMax = 3.4028234663852886e38;

// The `width` (1, 2, 4 or 8) bytes at the start of `data` as an unsigned number; `data` holds
// at least `width` bytes.
std::uint64_t LoadElement(std::span<const std::uint8_t> data, std::size_t width);
// The low `width` bytes of `value`, low byte first.
void AppendElement(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width);

// A REAL or DREAL whose exponent bits are all zeros or all ones (zero, denormal, infinity,
// NaN) reads as 0.0; any other value as itself.
float SanitizeReal(std::uint32_t bits);
double SanitizeDreal(std::uint64_t bits);

// Truncation toward zero into a 64-bit integer; a NaN or a value outside its range gives the
// lowest 64-bit integer, as the processor's conversion does.
std::int64_t Truncate64(double value);
// The low 32 bits of Truncate64.
std::uint32_t Truncate32(double value);
// The value clamped to the range of a REAL.
float ClampToReal(double value);

}  // namespace nx::enip
