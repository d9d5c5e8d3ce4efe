/*
 * Checks how elementary values pass between bytes, integers and reals, above all at the edges
 * where a plain conversion would lose the value or be undefined.
 */
#include "drivers/protocols/enip/elementary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace nx::enip {
namespace {

TEST(Elementary, LoadsAndStoresLowByteFirst) {
  std::vector<std::uint8_t> bytes;
  AppendElement(bytes, 0x1122334455667788ull, 8);
  AppendElement(bytes, 0xABCD, 2);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0xCD, 0xAB}));
  EXPECT_EQ(LoadElement(bytes, 8), 0x1122334455667788ull);
  // A narrower load takes the lowest bytes of what is stored, here 88 77.
  EXPECT_EQ(LoadElement(bytes, 2), 0x7788u);
  EXPECT_EQ(LoadElement(std::span(bytes).subspan(8), 2), 0xABCDu);
}

// NaN, infinity and denormals all become zero, while ordinary values pass unchanged.
TEST(Elementary, RealsThatAreNoNumberReadAsZero) {
  EXPECT_EQ(SanitizeReal(std::bit_cast<std::uint32_t>(-1.5f)), -1.5f);
  EXPECT_EQ(SanitizeReal(0x7FC00000), 0.0f);  // NaN
  EXPECT_EQ(SanitizeReal(0x7F800000), 0.0f);  // infinity
  EXPECT_EQ(SanitizeReal(0x00000001), 0.0f);  // denormal
  EXPECT_EQ(SanitizeDreal(std::bit_cast<std::uint64_t>(2.25)), 2.25);
  EXPECT_EQ(SanitizeDreal(0x7FF8000000000000ull), 0.0);
  EXPECT_EQ(SanitizeDreal(0x0000000000000001ull), 0.0);
}

// Truncation drops the fraction toward zero, so -1.5 becomes -1, whose 32 bits are 0xFFFFFFFF.
// What 64 bits cannot hold gives the minimum, even for a large positive value or NaN. ClampToReal
// stops at the largest finite float of the same sign.
TEST(Elementary, TruncationAndClamping) {
  EXPECT_EQ(Truncate32(-1.5), 0xFFFFFFFFu);
  EXPECT_EQ(Truncate32(70000.9), 70000u);
  EXPECT_EQ(Truncate64(-2.5e12), -2500000000000);
  EXPECT_EQ(Truncate64(1e30), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Truncate64(std::nan("")), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(ClampToReal(1e40), 3.4028235e38f);
  EXPECT_EQ(ClampToReal(-1e40), -3.4028235e38f);
}

}  // namespace
}  // namespace nx::enip
