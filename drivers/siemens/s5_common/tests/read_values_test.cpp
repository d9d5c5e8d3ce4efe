/*
 * Checks how DecodeS5Value turns the bytes of one tag into a number. Parsed3964 supplies the
 * address with its mask, and the data type, the format and the byte order together decide how the
 * bytes are read.
 */
#include "drivers/siemens/s5_common/read_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/siemens/s5_common/tests/parsed_address.h"

namespace {

using namespace nx::s5;
using nx::protocols::s5::ByteOrder;

// The byte order is applied before the mask. For KM4.15 the bytes 80 00 make 0x8000 high byte
// first, where bit 15 is set, but 0x0080 low byte first, where it is clear. KL likewise takes the
// upper half of the assembled word, so 12 34 gives 0x12 in one order and 0x34 in the other.
TEST(S5ReadValues, EachTypeFromItsBytes) {
  struct Case {
    std::u16string_view text;
    int type;
    std::vector<std::uint8_t> data;
    ByteOrder order;
    // A double holds each 32-bit integer exactly, so one column serves signed, unsigned and float
    // cases and can be compared without a tolerance.
    double value;
  };
  // The same bits differ by format: 01 23 under KC is BCD and gives 123, and FF FE under KF is
  // signed and gives -2. The two I2.5 cases use 0x20 and its complement 0xDF, so the other bits of
  // the byte must not matter.
  const Case kCases[] = {
      {u"I2.5", DATATYPE_BOOLEAN, {0x20}, ByteOrder::HighFirst, 1},
      {u"I2.5", DATATYPE_BOOLEAN, {0xDF}, ByteOrder::HighFirst, 0},
      {u"DB3:KM4.15", DATATYPE_BOOLEAN, {0x80, 0x00}, ByteOrder::HighFirst, 1},  // bit 15 of the word
      {u"DB3:KM4.15", DATATYPE_BOOLEAN, {0x80, 0x00}, ByteOrder::LowFirst, 0},
      {u"MB7", DATATYPE_BYTE, {0x5A}, ByteOrder::HighFirst, 0x5A},
      {u"DB3:KL4", DATATYPE_BYTE, {0x12, 0x34}, ByteOrder::HighFirst, 0x12},
      {u"DB3:KR4", DATATYPE_BYTE, {0x12, 0x34}, ByteOrder::HighFirst, 0x34},
      {u"DB3:KL4", DATATYPE_BYTE, {0x12, 0x34}, ByteOrder::LowFirst, 0x34},
      {u"DB3:KH4", DATATYPE_WORD, {0x12, 0x34}, ByteOrder::HighFirst, 0x1234},
      {u"DB3:KH4", DATATYPE_WORD, {0x12, 0x34}, ByteOrder::LowFirst, 0x3412},
      {u"DB3:KF4", DATATYPE_SHORT, {0xFF, 0xFE}, ByteOrder::HighFirst, -2},
      {u"DB3:KC4", DATATYPE_WORD, {0x01, 0x23}, ByteOrder::HighFirst, 123},
      {u"T3", DATATYPE_LONG, {0x11, 0x23}, ByteOrder::HighFirst, 0x123 * 100},  // a plain count
      {u"DB1:KT0", DATATYPE_LONG, {0x11, 0x23}, ByteOrder::HighFirst, 12300},   // BCD digits
      {u"DB3:KD4", DATATYPE_LONG, {0xFF, 0xFF, 0xFF, 0xFE}, ByteOrder::HighFirst, -2},
      {u"DB3:KD4", DATATYPE_DWORD, {0x44, 0x33, 0x22, 0x11}, ByteOrder::LowFirst, 0x11223344},
      {u"DB3:KG4", DATATYPE_FLOAT, {0x01, 0x40, 0x00, 0x00}, ByteOrder::HighFirst, 1.0},
      {u"DB3:KG4", DATATYPE_FLOAT, {0x80, 0x00, 0x00, 0x00}, ByteOrder::HighFirst, 0.0},
      {u"DB3:KH4", DATATYPE_BCD, {0x12, 0x34}, ByteOrder::HighFirst, 1234},
      {u"DB3:KD4", DATATYPE_LBCD, {0x12, 0x34, 0x56, 0x78}, ByteOrder::HighFirst, 12345678},
  };
  for (const Case& c : kCases) {
    const std::string name(c.text.begin(), c.text.end());
    EXPECT_EQ(DecodeS5Value(Parsed3964(c.text, c.type), c.type, c.data, c.order), c.value)
        << name << " type " << c.type;
  }
}

// The 20 bytes match the string's length, so the missing value comes from the type and not from
// short data. An empty optional also stays distinct from a decoded 0.
TEST(S5ReadValues, AStringIsNotASingleNumber) {
  const std::vector<std::uint8_t> data(20, 0);
  EXPECT_EQ(DecodeS5Value(Parsed3964(u"DB3:KS4.20", DATATYPE_STRING), DATATYPE_STRING, data, ByteOrder::HighFirst),
            std::nullopt);
}

}  // namespace
