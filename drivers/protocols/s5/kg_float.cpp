/*
 * Converts between KG and single precision by moving bits, not by calculating with the values.
 * Both directions share the offset 126: it is the 127 of single precision less one, because KG's
 * mantissa starts at 0.1 and the other at 1.
 */
#include "drivers/protocols/s5/kg_float.h"

#include <bit>

namespace nx::protocols::s5 {
namespace {

constexpr std::uint32_t kKgZero = 0x80000000;
constexpr std::uint32_t kMantissaMask = 0xFFFFFF;
constexpr std::uint32_t kMantissaSign = 0x800000;
constexpr std::uint32_t kLeadingBit = 0x400000;
constexpr std::uint32_t kFractionMask = 0x3FFFFF;
constexpr int kExponentBias = 126;
constexpr int kMaxBiased = 255;

}  // namespace

float KgToFloat(std::uint32_t kg) {
  if (kg == 0 || kg == kKgZero) return 0.0F;
  const int exponent = static_cast<std::int8_t>(kg >> 24);
  const std::uint32_t mantissa = kg & kMantissaMask;
  const bool negative = (mantissa & kMantissaSign) != 0;
  const std::uint32_t magnitude = negative ? kMantissaSign * 2 - mantissa : mantissa;
  // The mantissa -1.0 has no leading 0.1 bit: its magnitude stands one binary place up.
  const bool minus_one = magnitude == kMantissaSign;
  const int biased = exponent + kExponentBias + (minus_one ? 1 : 0);
  if (biased <= 0 || biased >= kMaxBiased) return 0.0F;
  // The leading bit is masked off because single precision implies it; the 22 bits left move up
  // one to fill 23.
  const std::uint32_t bits =
      (negative ? 0x80000000U : 0U) | static_cast<std::uint32_t>(biased) << 23 | (magnitude & kFractionMask) << 1;
  return std::bit_cast<float>(bits);
}

std::optional<std::uint32_t> FloatToKg(float value) {
  if (value == 0.0F) return kKgZero;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  int biased = static_cast<int>((bits >> 23) & 0xFF);
  // 254 would give the exponent 128, one more than a signed byte holds; 255 marks infinity and
  // NaN.
  if (biased >= 254 || biased == 0) {
    if (biased == 0) return kKgZero;  // denormals are below KG's resolution near zero
    return std::nullopt;
  }
  // The shift drops the lowest fraction bit, so the value is cut, not rounded.
  std::uint32_t mantissa = ((bits >> 1) & kFractionMask) | kLeadingBit;
  if ((bits & 0x80000000U) != 0) {
    mantissa = (~mantissa + 1) & kMantissaMask;
    // For -1.0 the negated mantissa is 0xC00000 with exponent 1; it becomes 0x800000 with exponent
    // 0.
    if ((mantissa & kLeadingBit) != 0) {  // -0.5 is written as -1.0 one exponent lower
      mantissa &= ~kLeadingBit;
      --biased;
    }
  }
  const auto exponent = static_cast<std::uint8_t>(biased - kExponentBias);
  return static_cast<std::uint32_t>(exponent) << 24 | mantissa;
}

}  // namespace nx::protocols::s5
