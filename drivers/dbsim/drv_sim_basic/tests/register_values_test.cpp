/*
 * Exercises reading and writing of register values over a plain byte area. The fixture turns
 * register numbers into spots, and its Read and Write helpers move numbers as doubles, so one
 * comparison serves the numeric types. Many tests write with one type and read with another, or
 * look at the bytes directly, to pin down the stored layout. Counting changes the area during a
 * read, so the order of the reads within a test matters.
 */
#include "drivers/dbsim/sim_common/register_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::dbsim {
namespace {

class RegisterValuesTest : public ::testing::Test {
 protected:
  // A value typed as the framework types a tag's value.
  static CVariantValue Typed(int type) {
    CVariantValue value;
    value.vt = DataTypeToVarType(static_cast<DATATYPE>(type));
    return value;
  }

  // A word register covers two bytes, so Word(1) starts at byte 2, whereas Byte(1) starts at byte
  // 1.
  RegisterSpot Word(std::size_t reg) { return RegisterSpot{.area = area_, .offset = reg * 2, .width = 2}; }
  RegisterSpot Byte(std::size_t reg) { return RegisterSpot{.area = area_, .offset = reg, .width = 1}; }

  // The mask picks the bit of a Boolean; the other types leave it at 0. A failed read is reported
  // but does not stop the test.
  double Read(RegisterSpot spot, int type, bool counting, DWORD mask = 0) {
    CVariantValue value = Typed(type);
    EXPECT_TRUE(ReadRegisterValue(spot, ValueShape{.type = type, .mask = mask}, counting, value));
    return value.GetDouble();
  }

  // The value is handed over as a double whatever the register's type, so each write also goes
  // through the conversion to that type.
  void Write(RegisterSpot spot, int type, double number, DWORD mask = 0) {
    CVariantValue value;
    value.SetDouble(number);
    EXPECT_TRUE(WriteRegisterValue(spot, ValueShape{.type = type, .mask = mask}, value));
  }

  // GoogleTest builds a new fixture for each test, so each one starts with zeros. The size holds
  // 20000 byte registers or 10000 word registers.
  std::array<BYTE, 20000> area_{};
};

TEST_F(RegisterValuesTest, CountingRegistersAdvanceOnEachRead) {
  // The step comes before the value is returned: a zeroed register gives 1 on its first counting
  // read.
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, true), 1);
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, true), 2);
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, true), 3);
  EXPECT_EQ(Read(Word(2), DATATYPE_WORD, false), 0);
  EXPECT_EQ(Read(Word(2), DATATYPE_WORD, false), 0);

  Write(Word(1), DATATYPE_WORD, 65535);
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, true), 0);  // wraps
  Write(Byte(7), DATATYPE_BYTE, 255);
  EXPECT_EQ(Read(Byte(7), DATATYPE_BYTE, true), 0);
  // A DWORD at word register 20 also takes register 21, and the carry out of all 32 bits is
  // dropped.
  Write(Word(20), DATATYPE_DWORD, 4294967295.0);
  EXPECT_EQ(Read(Word(20), DATATYPE_DWORD, true), 0);
  Write(Word(30), DATATYPE_SHORT, -1);
  EXPECT_EQ(Read(Word(30), DATATYPE_SHORT, true), 0);
  // A Boolean read never counts.
  Write(Word(40), DATATYPE_WORD, 4);
  // Mask 0x4 selects bit 2, which is set in the value 4. The word read that follows still finds 4,
  // not 5.
  EXPECT_EQ(Read(Word(40), DATATYPE_BOOLEAN, true, 0x4), 1);
  EXPECT_EQ(Read(Word(40), DATATYPE_WORD, false), 4);
}

TEST_F(RegisterValuesTest, FloatsAndDoublesStepByOneAndAQuarter) {
  // A float returns the value after its step, unlike the double further down, which returns the
  // one before.
  EXPECT_EQ(Read(Word(10), DATATYPE_FLOAT, true), 1.25);
  EXPECT_EQ(Read(Word(10), DATATYPE_FLOAT, true), 2.5);
  EXPECT_EQ(Read(Word(10), DATATYPE_FLOAT, true), 3.75);
  // The double at register 10 shares its first four bytes with the float just counted, so the area
  // has to be cleared to start from 0.
  std::fill(area_.begin(), area_.end(), 0);
  EXPECT_EQ(Read(Word(10), DATATYPE_DOUBLE, true), 0);  // the value before its own step
  EXPECT_EQ(Read(Word(10), DATATYPE_DOUBLE, true), 1.25);
  EXPECT_EQ(Read(Word(10), DATATYPE_DOUBLE, true), 2.5);

  // 32766.5 + 1.25 = 32767.75, which passes the limit, so this same read already gives 0.
  Write(Word(50), DATATYPE_FLOAT, 32766.5);
  EXPECT_EQ(Read(Word(50), DATATYPE_FLOAT, true), 0);  // above 32767 starts again
  // Since a double returns the value before its step, 65534.5 still comes out once, and the
  // restart shows only on the next read.
  Write(Word(60), DATATYPE_DOUBLE, 65534.5);
  EXPECT_EQ(Read(Word(60), DATATYPE_DOUBLE, true), 65534.5);
  EXPECT_EQ(Read(Word(60), DATATYPE_DOUBLE, true), 0);

  // Infinities, NaNs and denormals read as 0.
  Write(Word(70), DATATYPE_FLOAT, std::numeric_limits<double>::infinity());
  EXPECT_EQ(Read(Word(70), DATATYPE_FLOAT, false), 0);
  Write(Word(80), DATATYPE_DOUBLE, std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(Read(Word(80), DATATYPE_DOUBLE, false), 0);
  Write(Word(90), DATATYPE_DOUBLE, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Read(Word(90), DATATYPE_DOUBLE, false), 0);
  // An ordinary negative number passes through, so the replacement by 0 does not catch everything
  // below zero.
  Write(Word(90), DATATYPE_DOUBLE, -2.5);
  EXPECT_EQ(Read(Word(90), DATATYPE_DOUBLE, false), -2.5);
}

TEST_F(RegisterValuesTest, BcdCountsInDecimalDigits) {
  // Each decimal digit takes four bits: 9999 is stored as 0x9999, and the step after it returns to
  // 0.
  Write(Word(1), DATATYPE_BCD, 9999);
  EXPECT_EQ(area_[2], 0x99);
  EXPECT_EQ(Read(Word(1), DATATYPE_BCD, true), 0);
  EXPECT_EQ(Read(Word(1), DATATYPE_BCD, true), 1);
  // 19 is stored as 0x19 and must step to 0x20; a binary step would leave 0x1A, which is no BCD
  // number.
  Write(Word(1), DATATYPE_BCD, 19);
  EXPECT_EQ(Read(Word(1), DATATYPE_BCD, true), 20);
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, false), 0x20);
  Write(Word(1), DATATYPE_BCD, 10000);  // beyond four digits
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, false), 0);
  // 70000 does not fit 16 bits either. Cut to 16 bits it would be 4464, a valid four-digit number,
  // so the range has to be checked before narrowing.
  Write(Word(1), DATATYPE_BCD, 70000);
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, false), 0);
  // Eight digits fill two word registers, here 4 and 5, and wrap as a whole.
  Write(Word(4), DATATYPE_LBCD, 99999999);
  EXPECT_EQ(Read(Word(4), DATATYPE_LBCD, true), 0);
  Write(Word(4), DATATYPE_LBCD, 12345678);
  EXPECT_EQ(Read(Word(4), DATATYPE_DWORD, false), 0x12345678);
}

TEST_F(RegisterValuesTest, OverlappingTypesSeeEachOther) {
  // The low half comes first: register 0 gets 0x5678 and register 1 gets 0x1234.
  Write(Word(0), DATATYPE_DWORD, 0x12345678);
  EXPECT_EQ(Read(Word(0), DATATYPE_WORD, false), 0x5678);
  EXPECT_EQ(Read(Word(1), DATATYPE_WORD, false), 0x1234);
  // On byte registers a WORD takes two neighbours, low byte in 10 and high byte in 11.
  Write(Byte(10), DATATYPE_WORD, 0x1234);
  EXPECT_EQ(area_[10], 0x34);
  EXPECT_EQ(area_[11], 0x12);
  EXPECT_EQ(Read(Byte(11), DATATYPE_BYTE, false), 0x12);
}

TEST_F(RegisterValuesTest, BooleansSetAndClearTheirBits) {
  Write(Word(3), DATATYPE_BOOLEAN, 1, 0x8000);
  EXPECT_EQ(Read(Word(3), DATATYPE_WORD, false), 0x8000);
  // Setting bit 0 must keep bit 15 from the write before, giving 0x8001; clearing bit 15
  // afterwards must in turn keep bit 0.
  Write(Word(3), DATATYPE_BOOLEAN, 1, 0x1);
  EXPECT_EQ(Read(Word(3), DATATYPE_WORD, false), 0x8001);
  Write(Word(3), DATATYPE_BOOLEAN, 0, 0x8000);
  EXPECT_EQ(Read(Word(3), DATATYPE_BOOLEAN, false, 0x8000), 0);
  EXPECT_EQ(Read(Word(3), DATATYPE_BOOLEAN, false, 0x1), 1);
  // On a byte register a bit touches that byte alone.
  Write(Byte(9999), DATATYPE_BOOLEAN, 1, 0x80);
  EXPECT_EQ(area_[9999], 0x80);
  EXPECT_EQ(area_[10000], 0);
}

TEST_F(RegisterValuesTest, ArraysCountPerElement) {
  CVariantValue words = Typed(DATATYPE_WORD);
  words.CreateArray(2, 3);
  // The length is in bytes: 2 x 3 words of 2 bytes make 12.
  const ValueShape shape{.type = DATATYPE_WORD, .isArray = true, .length = 12};
  // Presets register 1, the array's first element, to 65535; the other five elements start at 0.
  // Each must step on its own, without a carry into its neighbour.
  area_[2] = 0xFF;
  area_[3] = 0xFF;
  ASSERT_TRUE(ReadRegisterValue(Word(1), shape, true, words));
  const auto* data = static_cast<const WORD*>(words.GetDataPtr());
  EXPECT_EQ(data[0], 0);  // 65535 wrapped
  EXPECT_EQ(data[1], 1);
  EXPECT_EQ(data[5], 1);

  CVariantValue floats = Typed(DATATYPE_FLOAT);
  floats.CreateArray(1, 2);
  const ValueShape floatShape{.type = DATATYPE_FLOAT, .isArray = true, .length = 8};
  ASSERT_TRUE(ReadRegisterValue(Word(100), floatShape, true, floats));
  EXPECT_EQ(static_cast<const float*>(floats.GetDataPtr())[0], 0);  // float arrays do not count

  // BCD arrays arrive decoded from before their step, then count.
  CVariantValue bcd = Typed(DATATYPE_BCD);
  bcd.CreateArray(1, 2);
  const ValueShape bcdShape{.type = DATATYPE_BCD, .isArray = true, .length = 4};
  static_cast<WORD*>(bcd.GetDataPtr())[0] = 9999;
  static_cast<WORD*>(bcd.GetDataPtr())[1] = 12;
  ASSERT_TRUE(WriteRegisterValue(Word(200), bcdShape, bcd));
  EXPECT_EQ(area_[400], 0x99);
  EXPECT_EQ(area_[402], 0x12);
  // This read returns 9999 and 12 although it steps the stored values; the non-counting read after
  // it shows the results, 0 and 13.
  ASSERT_TRUE(ReadRegisterValue(Word(200), bcdShape, true, bcd));
  EXPECT_EQ(static_cast<const WORD*>(bcd.GetDataPtr())[0], 9999);
  EXPECT_EQ(static_cast<const WORD*>(bcd.GetDataPtr())[1], 12);
  ASSERT_TRUE(ReadRegisterValue(Word(200), bcdShape, false, bcd));
  EXPECT_EQ(static_cast<const WORD*>(bcd.GetDataPtr())[0], 0);
  EXPECT_EQ(static_cast<const WORD*>(bcd.GetDataPtr())[1], 13);
}

TEST_F(RegisterValuesTest, NothingOutsideTheArea) {
  CVariantValue value = Typed(DATATYPE_DOUBLE);
  // Eight bytes from 19993 would end at 20001, one past the area.
  EXPECT_FALSE(ReadRegisterValue(Byte(19993), ValueShape{.type = DATATYPE_DOUBLE}, true, value));
  EXPECT_FALSE(ReadRegisterValue(Byte(20000), ValueShape{.type = DATATYPE_BYTE}, true, value));
  // The offset is fine here; the type is what gets refused.
  EXPECT_FALSE(ReadRegisterValue(Byte(0), ValueShape{.type = DATATYPE_DATE}, true, value));
  value.SetDouble(1);
  // Word register 9999 starts at byte 19998, which leaves two bytes for a LONG that needs four.
  EXPECT_FALSE(WriteRegisterValue(Word(9999), ValueShape{.type = DATATYPE_LONG}, value));
  CVariantValue words = Typed(DATATYPE_WORD);
  words.CreateArray(1, 3);
  // An array value of another length than the tag's is not written.
  EXPECT_FALSE(WriteRegisterValue(Word(0), ValueShape{.type = DATATYPE_WORD, .isArray = true, .length = 8}, words));
  // Refused calls must leave no trace, neither a partial write nor a counting step.
  EXPECT_TRUE(std::all_of(area_.begin(), area_.end(), [](BYTE b) { return b == 0; }));
}

TEST(StringValues, TextsGoThroughEightBitText) {
  CVariantValue value;
  value.vt = VT_BSTR;
  // The accented letter survives the eight-bit step, while the Chinese character has no place
  // there and becomes a question mark.
  ReadStringValue(CString(u"caf\u00e9 \u4e2d"), value);
  CString text;
  CVariantValue::ValueToText(value, text);
  EXPECT_EQ(text, CString(u"caf\u00e9 ?"));
  value.SetString(u"42");
  WriteStringValue(value, text);
  EXPECT_EQ(text, CString(u"42"));
}

}  // namespace
}  // namespace nx::dbsim
