/*
 * Checks the conversion between floats and the KG double word in both directions, with exact bit
 * patterns. The cases cover ordinary values, the two codes of zero, floats that have no KG code,
 * and the loss at the ends of precision and exponent range.
 */
#include "drivers/protocols/s5/kg_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

using nx::protocols::s5::FloatToKg;
using nx::protocols::s5::KgToFloat;

TEST(S5Kg, ValuesAndTheirNumbers) {
  struct Case {
    float value;
    std::uint32_t kg;
  };
  // The high byte is a signed exponent, the rest a signed fraction: 3.0 is 0.75 x 2^2, so 0x02 and
  // 0x600000.
  const Case kCases[] = {
      {1.0F, 0x01400000},  {0.0F, 0x80000000},   {0.5F, 0x00400000}, {2.0F, 0x02400000},   {-1.0F, 0x00800000},
      {-0.5F, 0xFF800000}, {-0.75F, 0x00A00000}, {3.0F, 0x02600000}, {100.0F, 0x07640000},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FloatToKg(c.value), c.kg) << c.value;
    EXPECT_EQ(KgToFloat(c.kg), c.value) << std::hex << c.kg;
  }
}

TEST(S5Kg, ZeroHasTwoNumbers) {
  EXPECT_EQ(KgToFloat(0x00000000), 0.0F);
  EXPECT_EQ(KgToFloat(0x80000000), 0.0F);
}

TEST(S5Kg, ValuesKgCannotHoldHaveNoNumber) {
  EXPECT_FALSE(FloatToKg(std::numeric_limits<float>::max()).has_value());
  EXPECT_FALSE(FloatToKg(std::numeric_limits<float>::infinity()).has_value());
  EXPECT_FALSE(FloatToKg(std::numeric_limits<float>::quiet_NaN()).has_value());
}

TEST(S5Kg, FractionBitsBelowSinglePrecisionAreDropped) {
  // The fraction has one bit less than a float's, so the last bit of 0x3DCCCCCD is lost on the way
  // back.
  EXPECT_EQ(FloatToKg(0.1F), 0xFD666666);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(KgToFloat(0xFD666666)), 0x3DCCCCCCU);
}

TEST(S5Kg, TheExponentRangeEnds) {
  EXPECT_EQ(KgToFloat(0x7F400000), 0x1p126F);
  // Exponents that fall below the smallest normal single read as 0.0.
  EXPECT_EQ(KgToFloat(0x80400000), 0.0F);
  // 0.5 x 2^-126 is 2^-127, just under the smallest normal float.
  EXPECT_EQ(KgToFloat(0x82400000), 0.0F);
}

}  // namespace
