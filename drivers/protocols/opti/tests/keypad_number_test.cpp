#include "drivers/protocols/opti/keypad_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nx::protocols::opti {
namespace {

using Five = std::array<std::uint8_t, kKeypadBcdBytes>;

TEST(KeypadNumberTest, EncodeTable) {
  const struct {
    double value;
    int suffix;
    Five bcd;
    int decimals;
  } cases[] = {
      {12.5, 2, {0, 0, 0, 0x01, 0x25}, 1},
      {12.5, -1, {0, 0, 0, 0x01, 0x25}, 1},
      {3.0, -1, {0, 0, 0, 0, 0x03}, 0},
      {0.25, -1, {0, 0, 0, 0, 0x25}, 2},
      {1234567890, -1, {0x12, 0x34, 0x56, 0x78, 0x90}, 0},
      {1.23456789012, -1, {0x01, 0x23, 0x45, 0x67, 0x89}, 8},
      {7.126, 2, {0, 0, 0, 0x07, 0x13}, 2},
  };
  for (const auto& c : cases) {
    const auto number = EncodeKeypad(c.value, c.suffix);
    ASSERT_TRUE(number) << c.value;
    EXPECT_EQ(number->bcd, c.bcd) << c.value;
    EXPECT_EQ(number->decimals, c.decimals) << c.value;
  }
}

TEST(KeypadNumberTest, RefusesWhatHasNoCoding) {
  EXPECT_FALSE(EncodeKeypad(-1, -1));
  EXPECT_FALSE(EncodeKeypad(1e10, -1));
  EXPECT_FALSE(EncodeKeypad(9999999999.7, -1));
  EXPECT_FALSE(EncodeKeypad(std::nan(""), -1));
  EXPECT_FALSE(EncodeBound(100000000));
}

TEST(KeypadNumberTest, Decode) {
  const Five digits{0, 0, 0x01, 0x23, 0x45};
  EXPECT_DOUBLE_EQ(*DecodeKeypad(digits, 2), 123.45);
  EXPECT_FALSE(DecodeKeypad(Five{0, 0, 0, 0, 0x0A}, 0));
  EXPECT_FALSE(DecodeKeypad(digits, 11));
  const std::array<std::uint8_t, kBoundBcdBytes> bound{0x00, 0x12, 0x34, 0x56};
  EXPECT_EQ(*DecodeBound(bound), 123456u);
  EXPECT_EQ(*EncodeBound(123456), bound);
}

}  // namespace
}  // namespace nx::protocols::opti
