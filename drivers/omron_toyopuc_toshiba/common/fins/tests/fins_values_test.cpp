/*
 * Checks the conversion between tag values and frame bytes against byte sequences written out by
 * hand. Scalars and arrays are tested in both directions where the byte order matters, and strings
 * with and without the swap in each word.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drivers/vallib_3/variant_value.h"

namespace nx::omron {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FinsValues, ThirtyTwoBitsLowWordFirstInWordAreas) {
  CVariantValue value;
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_DWORD, {}, Bytes{0x56, 0x78, 0x12, 0x34}, value));
  EXPECT_EQ(value.GetDWord(), 0x12345678u);
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_DWORD, {.wideArea = true}, Bytes{0x12, 0x34, 0x56, 0x78}, value));
  EXPECT_EQ(value.GetDWord(), 0x12345678u);
  // The value is set again so that the encoding does not depend on the decoding above.
  value.SetDWord(0x12345678u);
  EXPECT_EQ(*EncodeFinsValue(DATATYPE_DWORD, {}, value), (Bytes{0x56, 0x78, 0x12, 0x34}));
}

// In 0x8123 the top bit is the sign and the digits 123 follow, giving -123. The Long -1234567 is
// 0x81234567, sent low word first as 45 67 81 23.
TEST(FinsValues, BcdSuffixGivesSignedBcd) {
  CVariantValue value;
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_SHORT, {.bcdSuffix = true}, Bytes{0x81, 0x23}, value));
  EXPECT_EQ(value.GetShort(), -123);
  value.SetShort(-123);
  EXPECT_EQ(*EncodeFinsValue(DATATYPE_SHORT, {.bcdSuffix = true}, value), (Bytes{0x81, 0x23}));
  CVariantValue longValue;
  longValue.SetLong(-1234567);
  EXPECT_EQ(*EncodeFinsValue(DATATYPE_LONG, {.bcdSuffix = true}, longValue), (Bytes{0x45, 0x67, 0x81, 0x23}));
  CVariantValue word;
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_WORD, {.bcdSuffix = true}, Bytes{0x12, 0x34}, word));
  EXPECT_EQ(word.GetWord(), 1234);
}

// With the words put in order, the two inputs are 0x7F800000, an infinity, and 0x00000001, a
// denormal. The normal 0x3FC00000 still reads as 1.5.
TEST(FinsValues, FloatsWithoutNormalExponentReadAsZero) {
  CVariantValue value;
  for (const Bytes& wire : {Bytes{0x00, 0x00, 0x7F, 0x80}, Bytes{0x00, 0x01, 0x00, 0x00}}) {
    ASSERT_TRUE(DecodeFinsValue(DATATYPE_FLOAT, {}, wire, value));
    EXPECT_EQ(value.GetFloat(), 0.0f);
  }
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_FLOAT, {}, Bytes{0x00, 0x00, 0x3F, 0xC0}, value));
  EXPECT_EQ(value.GetFloat(), 1.5f);
}

// The mask applies to the whole word, so 0x20 finds bit 5 in the second byte; a bit area has one
// byte per element.
TEST(FinsValues, BooleansByMask) {
  CVariantValue value;
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_BOOLEAN, {.mask = 0x20}, Bytes{0x00, 0x20}, value));
  EXPECT_TRUE(value.GetBool());
  ASSERT_TRUE(DecodeFinsValue(DATATYPE_BOOLEAN, {.byteWide = true, .mask = 1}, Bytes{0x00}, value));
  EXPECT_FALSE(value.GetBool());
}

// Array storage is low byte first, so the frame's 00 01 becomes 01 00. Three bytes are not two
// Words; the encoding at the end also relies on that failed call leaving the elements as they
// were.
TEST(FinsValues, ArraysNeedWholeElements) {
  std::vector<std::uint8_t> elements(4);
  EXPECT_TRUE(DecodeFinsArray(DATATYPE_WORD, {}, Bytes{0x00, 0x01, 0x00, 0x02}, 2, elements));
  EXPECT_EQ(elements, (Bytes{0x01, 0x00, 0x02, 0x00}));
  EXPECT_FALSE(DecodeFinsArray(DATATYPE_WORD, {}, Bytes{0x00, 0x01, 0x00}, 2, elements));
  EXPECT_EQ(*EncodeFinsArray(DATATYPE_WORD, {}, elements, 2), (Bytes{0x00, 0x01, 0x00, 0x02}));
}

// Swapping A B, C 0 gives B A, 0 C. At length 4 "ABCDEF" fills both words, so no terminating zero
// is sent.
TEST(FinsValues, Strings) {
  EXPECT_EQ(FinsStringBytes("ABC", 10, false), (Bytes{'A', 'B', 'C', 0}));
  EXPECT_EQ(FinsStringBytes("ABC", 10, true), (Bytes{'B', 'A', 0, 'C'}));
  EXPECT_EQ(FinsStringBytes("ABCDEF", 4, false), (Bytes{'A', 'B', 'C', 'D'}));
  EXPECT_EQ(FinsStringText(Bytes{'B', 'A', 0, 'C'}, 10, true), "ABC");
  EXPECT_EQ(FinsStringText(Bytes{'A', 'B', 'C', 'D'}, 3, false), "ABC");
}

}  // namespace
}  // namespace nx::omron
