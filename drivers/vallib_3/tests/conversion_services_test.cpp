// BCD and hexadecimal text conversions of the driver services.
#include <gtest/gtest.h>

#include "drivers/vallib_3/services.h"

namespace {

TEST(BcdServicesTest, DecodesDigitByDigit) {
  EXPECT_EQ(FwBcdToByte(0x99), 99);
  EXPECT_EQ(FwBcdToByte(0x1F), 25) << "nibbles above 9 are used as they are";
  EXPECT_EQ(FwBcdToWord(0x1234), 1234);
  EXPECT_EQ(FwBcdToDword(0x12345678u), 12345678u);
  EXPECT_EQ(FwBcdToDword(0x99999999u), 99999999u);
}

TEST(BcdServicesTest, EncodesAndFlagsOverflow) {
  struct Case {
    DWORD value;
    DWORD limit;
    DWORD want;
    BOOL overflow;
  };
  const Case kCases[] = {
      {42, 99, 0x42, FALSE},          {99, 99, 0x99, FALSE},   {100, 99, 0, TRUE},
      {1234, 9999, 0x1234, FALSE},    {10000, 9999, 0, TRUE},  {12345678, 99999999, 0x12345678u, FALSE},
      {100000000, 99999999, 0, TRUE}, {0, 99999999, 0, FALSE},
  };
  for (const Case& c : kCases) {
    BOOL overflow = -1;
    DWORD got = 0;
    if (c.limit == 99) {
      got = FwByteToBcd(static_cast<BYTE>(c.value), &overflow);
    } else if (c.limit == 9999) {
      got = FwWordToBcd(static_cast<WORD>(c.value), &overflow);
    } else {
      got = FwDwordToBcd(c.value, &overflow);
    }
    EXPECT_EQ(got, c.want) << c.value;
    EXPECT_EQ(overflow, c.overflow) << c.value;
  }
  EXPECT_EQ(FwWordToBcd(9999, nullptr), 0x9999) << "the flag is optional";
}

TEST(HexTextServicesTest, ReadsUpperCaseHexadecimal) {
  EXPECT_EQ(FwHexTextToInt("1A2F", 4), 0x1A2Fu);
  EXPECT_EQ(FwHexTextToInt("FF", 2), 0xFFu);
  EXPECT_EQ(FwHexTextToInt("1234", 2), 0x12u) << "only `count` characters";
}

}  // namespace
