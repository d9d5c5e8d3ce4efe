// Locale-independent reading and writing of numbers, with the rules of the C runtime the
// system was written for (strtol, strtoul, _wtol, _wtoi, strtod, wcstod, _wtof).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nx::text {

template <typename T>
struct Parsed {
  T value{};
  std::size_t consumed = 0;  // characters read, spaces and sign included; 0 when no number
  bool overflow = false;     // out of range: value holds the limit the C functions return
};

// Decimal integer as strtol(text, end, 10), _wtol and _wtoi read it (long and int are
// 32-bit there): leading spaces, an optional sign, digits up to the first other
// character. No digits give 0 with nothing consumed; out of range gives INT32_MIN or
// INT32_MAX.
Parsed<std::int32_t> ParseLong(std::u16string_view text);
Parsed<std::int32_t> ParseLong(std::string_view text);

// As strtoul(text, end, 10): the same text, a '-' negates modulo 2^32, and a magnitude out
// of range gives UINT32_MAX whatever the sign.
Parsed<std::uint32_t> ParseULong(std::u16string_view text);
Parsed<std::uint32_t> ParseULong(std::string_view text);

// Decimal floating-point number as strtod, wcstod and _wtof read it: leading spaces, an
// optional sign, digits with an optional '.', an optional exponent introduced by e, E, d
// or D. Overflow gives +-HUGE_VAL, underflow 0, both with `overflow` set. Infinity and NaN
// names and hexadecimal forms are not numbers here.
Parsed<double> ParseDouble(std::u16string_view text);
Parsed<double> ParseDouble(std::string_view text);

// "%I64d", "%I64u" and "%.*G" (significant digits, 10 unless given) through the formatter.
std::u16string IntegerToText(std::int64_t value);
std::u16string UnsignedToText(std::uint64_t value);
std::u16string DoubleToText(double value, int significantDigits = 10);

}  // namespace nx::text
