/*
 * Converts between numbers and packed decimal digits, refusing input that does not fit the digit
 * count except in the weighing form.
 */
#include "drivers/protocols/common/bcd.h"

namespace nx::protocols {
namespace {

// Sixteen 4-bit digits fill the 64-bit argument.
constexpr unsigned kMaxDigits = 16;

}  // namespace

std::optional<std::uint64_t> FromBcd(std::uint64_t bcd, unsigned digits) {
  if (digits == 0 || digits > kMaxDigits) return std::nullopt;
  // Digits beyond the count are refused, not dropped. With 16 digits the shift would be by 64,
  // which is undefined, so the test is skipped.
  if (digits < kMaxDigits && (bcd >> (4 * digits)) != 0) return std::nullopt;
  std::uint64_t value = 0;
  for (unsigned i = digits; i-- > 0;) {
    const std::uint64_t digit = (bcd >> (4 * i)) & 0xF;
    if (digit > 9) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::uint64_t WeighBcdDigits(std::uint64_t bcd, unsigned digits) {
  std::uint64_t value = 0;
  for (unsigned i = digits < kMaxDigits ? digits : kMaxDigits; i-- > 0;) value = value * 10 + ((bcd >> (4 * i)) & 0xF);
  return value;
}

std::optional<std::uint64_t> ToBcd(std::uint64_t value, unsigned digits) {
  if (digits == 0 || digits > kMaxDigits) return std::nullopt;
  std::uint64_t bcd = 0;
  for (unsigned i = 0; i < digits; ++i) {
    bcd |= (value % 10) << (4 * i);
    value /= 10;
  }
  if (value != 0) return std::nullopt;
  return bcd;
}

}  // namespace nx::protocols
