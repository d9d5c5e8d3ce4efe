/*
 * Converts keypad values and arrow bounds to and from packed BCD bytes. Encoding a keypad value
 * goes through printed decimal text, so rounding and the dropping of zeros happen on digits; the
 * digits without their point become one whole number, and the count of decimals kept travels
 * beside it.
 */
#include "drivers/protocols/opti/keypad_number.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "drivers/protocols/common/bcd.h"

namespace nx::protocols::opti {
namespace {

// Fills from the last byte backwards, so the lowest two digits end up last: 0x12345 in four bytes
// is 00 01 23 45.
template <std::size_t N>
std::array<std::uint8_t, N> BytesOf(std::uint64_t bcd) {
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) bytes[N - 1 - i] = static_cast<std::uint8_t>(bcd >> (8 * i));
  return bytes;
}

template <std::size_t N>
std::uint64_t BcdOf(std::span<const std::uint8_t, N> bytes) {
  std::uint64_t bcd = 0;
  for (const std::uint8_t byte : bytes) bcd = (bcd << 8) | byte;
  return bcd;
}

// Gives 1 for values below 10, 0 included, and stops at 11 for anything too large.
int IntegerDigits(double value) {
  int digits = 1;
  for (double limit = 10; value >= limit && digits <= kKeypadDigits; limit *= 10) ++digits;
  return digits;
}

}  // namespace

std::optional<KeypadNumber> EncodeKeypad(double value, int suffix) {
  if (!std::isfinite(value) || value < 0 || value >= 1e10) return std::nullopt;
  // Below 1 the leading 0 takes none of the ten digits. 12.5 has two integer digits and so gets up
  // to eight decimals.
  int decimals = value < 1 ? kKeypadDigits : kKeypadDigits - IntegerDigits(value);
  if (suffix >= 0 && suffix < decimals) decimals = suffix;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string printed = text;
  const std::size_t point = printed.find('.');
  // Zeros are dropped from the fraction only, so 10 stays 10. 12.5 prints as 12.50000000 and
  // leaves "12" and "5", stored as 125 with one decimal.
  std::string fraction = point == std::string::npos ? std::string() : printed.substr(point + 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const std::string whole = printed.substr(0, point);
  const std::string digits = whole + fraction;
  // One digit more than ten is allowed for the leading 0 of values below 1, which adds nothing to
  // the number.
  if (digits.size() > static_cast<std::size_t>(kKeypadDigits) + 1) return std::nullopt;
  const std::uint64_t scaled = std::stoull(digits);
  const auto bcd = ToBcd(scaled, kKeypadDigits);
  if (!bcd) return std::nullopt;
  return KeypadNumber{.bcd = BytesOf<kKeypadBcdBytes>(*bcd), .decimals = static_cast<std::uint8_t>(fraction.size())};
}

std::optional<double> DecodeKeypad(std::span<const std::uint8_t, kKeypadBcdBytes> bcd, std::uint8_t decimals) {
  if (decimals > kKeypadDigits) return std::nullopt;
  const auto number = FromBcd(BcdOf(bcd), kKeypadDigits);
  if (!number) return std::nullopt;
  // The digits 0000001234 with a count of 2 give 12.34.
  return static_cast<double>(*number) / std::pow(10.0, decimals);
}

std::optional<std::array<std::uint8_t, kBoundBcdBytes>> EncodeBound(std::uint32_t value) {
  const auto bcd = ToBcd(value, 2 * kBoundBcdBytes);
  if (!bcd) return std::nullopt;
  return BytesOf<kBoundBcdBytes>(*bcd);
}

std::optional<std::uint32_t> DecodeBound(std::span<const std::uint8_t, kBoundBcdBytes> bcd) {
  const auto number = FromBcd(BcdOf(bcd), 2 * kBoundBcdBytes);
  if (!number) return std::nullopt;
  // Eight digits are at most 99,999,999, so the cast loses nothing.
  return static_cast<std::uint32_t>(*number);
}

}  // namespace nx::protocols::opti
