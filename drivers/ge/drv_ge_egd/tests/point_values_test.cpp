// Tag values from and into an exchange image: each data type at its place (word points by
// register, bit points by bit), little endian, BCD digits, arrays, and points whose bytes lie
// beyond the image.
#include "drivers/ge/drv_ge_egd/point_values.h"

#include <gtest/gtest.h>

#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::ge::egd {
namespace {

class PointValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // %I1..16 at bytes 0-1, %R1..4 at bytes 2-9.
    ASSERT_TRUE(exchange_.InsertRange(FindReference(u"%I"), 0, 1, 16));
    ASSERT_TRUE(exchange_.InsertRange(FindReference(u"%R"), 1, 1, 4));
  }
  static EgdTagFields Point(int range, const char16_t* reference, int point) {
    return {.reference = static_cast<std::int16_t>(FindReference(reference)), .rangeIndex = range, .point = point};
  }
  void SetImage(std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), exchange_.Image().begin());
  }

  CEgdProducerExchange exchange_;
};

TEST_F(PointValuesTest, ScalarsReadLittleEndianAndBcdDigits) {
  SetImage({0x04, 0x00, 0x34, 0x12, 0x78, 0x56, 0x00, 0x00, 0xC0, 0x3F});
  const struct {
    EgdTagFields point;
    DATATYPE type;
    double value;
  } kCases[] = {
      {Point(0, u"%I", 3), DATATYPE_BOOLEAN, 1}, {Point(0, u"%I", 2), DATATYPE_BOOLEAN, 0},
      {Point(0, u"%I", 1), DATATYPE_BYTE, 4},    {Point(1, u"%R", 1), DATATYPE_WORD, 0x1234},
      {Point(1, u"%R", 1), DATATYPE_BCD, 1234},  {Point(1, u"%R", 1), DATATYPE_DWORD, 0x56781234},
      {Point(1, u"%R", 3), DATATYPE_FLOAT, 1.5}, {Point(1, u"%R", 2), DATATYPE_SHORT, 0x5678},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " point " << c.point.point);
    CVariantValue value;
    ASSERT_TRUE(ReadPointValue(exchange_, c.point, c.type, value));
    EXPECT_EQ(value.GetDouble() != 0 && c.type == DATATYPE_BOOLEAN ? 1.0 : value.GetDouble(), c.value);
  }
}

TEST_F(PointValuesTest, WritesStoreTheValueAndLeaveTheRest) {
  CVariantValue bcd;
  bcd.SetLong(1234);
  ASSERT_TRUE(WritePointValue(exchange_, Point(1, u"%R", 2), DATATYPE_BCD, bcd));
  EXPECT_EQ(exchange_.Image()[4], 0x34);
  EXPECT_EQ(exchange_.Image()[5], 0x12);
  CVariantValue on;
  on.SetBool(TRUE);
  ASSERT_TRUE(WritePointValue(exchange_, Point(0, u"%I", 10), DATATYPE_BOOLEAN, on));
  EXPECT_EQ(exchange_.Image()[1], 0x02);
  CVariantValue off;
  off.SetBool(FALSE);
  ASSERT_TRUE(WritePointValue(exchange_, Point(0, u"%I", 10), DATATYPE_BOOLEAN, off));
  EXPECT_EQ(exchange_.Image()[1], 0x00);
  CVariantValue dword;
  dword.SetDWord(0xCAFEF00D);
  ASSERT_TRUE(WritePointValue(exchange_, Point(1, u"%R", 3), DATATYPE_DWORD, dword));
  EXPECT_EQ(exchange_.Image()[6], 0x0D);
  EXPECT_EQ(exchange_.Image()[9], 0xCA);
}

TEST_F(PointValuesTest, ArraysCopyTheirBytesAndBcdElementsConvert) {
  SetImage({0, 0, 0x34, 0x12, 0x78, 0x56});
  EgdTagFields array = Point(1, u"%R", 1);
  array.isArray = true;
  array.rows = 1;
  array.columns = 2;
  array.arrayBytes = 4;
  CVariantValue value;
  value.SetWord(0);
  value.CreateArray(1, 2);
  ASSERT_TRUE(ReadPointValue(exchange_, array, static_cast<DATATYPE>(DATATYPE_BCD + kArrayDataTypeOffset), value));
  const auto* elements = static_cast<const WORD*>(value.GetDataPtr());
  EXPECT_EQ(elements[0], 1234);
  EXPECT_EQ(elements[1], 5678);
}

TEST_F(PointValuesTest, PointsBeyondTheImageOrTheRangeAreRefused) {
  CVariantValue value;
  // %R4 as a DWord needs bytes 8 to 11 of a 10-byte image.
  EXPECT_FALSE(ReadPointValue(exchange_, Point(1, u"%R", 4), DATATYPE_DWORD, value));
  // No third range; a range of another reference; a type without a conversion.
  EXPECT_FALSE(ReadPointValue(exchange_, Point(2, u"%R", 1), DATATYPE_WORD, value));
  EXPECT_FALSE(ReadPointValue(exchange_, Point(0, u"%R", 1), DATATYPE_WORD, value));
  EXPECT_FALSE(ReadPointValue(exchange_, Point(1, u"%R", 1), DATATYPE_DOUBLE, value));
  EXPECT_FALSE(WritePointValue(exchange_, Point(1, u"%R", 4), DATATYPE_FLOAT, value));
}

}  // namespace
}  // namespace nx::ge::egd
