/*
 * Checks SetNumberValue by the variant type and the number it leaves behind, and TruncatedToInt64
 * at and beyond its limits. The first test takes a fresh variant for each case, because one that
 * already holds a type would convert the number to it.
 */
#include "drivers/kit/values/number_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::kit {
namespace {

TEST(NumberValue, EachTypeTakesTheNumberTruncatedToItsWidth) {
  struct Case {
    int type;
    double x;
    VARTYPE vt;
    double stored;
  };
  // The Boolean pair lies on either side of the epsilon, about 1.19e-7. As a Long, -3e9 wraps by
  // 2^32 to 1294967296; 257 and 65537 lose their top bit and leave 1.
  const Case cases[] = {
      {DATATYPE_BOOLEAN, 1e-7, VT_BOOL, 0},     {DATATYPE_BOOLEAN, -2e-7, VT_BOOL, 1},
      {DATATYPE_CHAR, 200.9, VT_I1, -56},       {DATATYPE_BYTE, 257, VT_UI1, 1},
      {DATATYPE_SHORT, -1.9, VT_I2, -1},        {DATATYPE_WORD, 65537, VT_UI2, 1},
      {DATATYPE_LONG, -3e9, VT_I4, 1294967296}, {DATATYPE_DWORD, 4294967295.0, VT_UI4, 4294967295.0},
      {DATATYPE_FLOAT, 0.5, VT_R4, 0.5},        {DATATYPE_DOUBLE, 1e300, VT_R8, 1e300},
  };
  for (const Case& c : cases) {
    CVariantValue value;
    ASSERT_TRUE(SetNumberValue(c.type, c.x, value)) << c.type;
    EXPECT_EQ(value.vt, c.vt) << c.type;
    EXPECT_EQ(value.GetDouble(), c.stored) << c.type << " from " << c.x;
  }
}

TEST(NumberValue, TypesWithoutANumberAreRefusedAndHugeNumbersHeld) {
  // One variant serves all the refusals, so it must still be empty after each of them.
  CVariantValue value;
  for (int type : {int{DATATYPE_STRING}, int{DATATYPE_BCD}, int{DATATYPE_DATE}, int{DATATYPE_WORD_ARRAY}, 99}) {
    EXPECT_FALSE(SetNumberValue(type, 1, value)) << type;
    EXPECT_EQ(value.vt, VT_EMPTY);
  }
  EXPECT_EQ(TruncatedToInt64(1e30), INT64_MAX);
  EXPECT_EQ(TruncatedToInt64(-1e30), INT64_MIN);
  EXPECT_EQ(TruncatedToInt64(std::nan("")), 0);
  EXPECT_EQ(TruncatedToInt64(-2.7), -2);
}

}  // namespace
}  // namespace nx::kit
