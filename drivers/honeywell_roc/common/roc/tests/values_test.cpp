// Parameter bytes and tag values: numbers little-endian, a Float that is no normal number read
// as 0, a 3-byte reference, bits of a byte, text padded to its size, and the ROC clock's six
// bytes with the year from 2000 both ways.
#include "drivers/honeywell_roc/common/roc/values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drivers/vallib_3/variant_value.h"
#include "platform/win/time.h"

namespace nx::roc {
namespace {

// Sets just the fields every case needs; a bit's mask and the 3-byte mark keep their defaults
// until a test sets them.
RocTagFields Fields(std::uint8_t pointType, std::uint8_t parameter, std::uint16_t size) {
  RocTagFields f;
  f.pointType = pointType;
  f.parameter = parameter;
  f.size = size;
  return f;
}

TEST(RocValues, DecodedFromTheirBytes) {
  struct Case {
    const char* name;
    DATATYPE type;
    Bytes bytes;
    double value;
    bool threeBytes = false;
  };
  // The bytes stand lowest first, so 00 00 C0 3F is the Float 0x3FC00000, which is 1.5, and FE FF
  // is 0xFFFE, the Short -2. The two last cases share their bytes: the 3-byte reference leaves out
  // the fourth, 0x04.
  const Case cases[] = {
      {"a Float", DATATYPE_FLOAT, {0x00, 0x00, 0xC0, 0x3F}, 1.5},
      {"a quiet NaN", DATATYPE_FLOAT, {0x00, 0x00, 0xC0, 0x7F}, 0},
      {"an infinity", DATATYPE_FLOAT, {0x00, 0x00, 0x80, 0xFF}, 0},
      {"a denormal", DATATYPE_FLOAT, {0x01, 0x00, 0x00, 0x00}, 0},
      {"a Word", DATATYPE_WORD, {0x34, 0x12}, 0x1234},
      {"a Short", DATATYPE_SHORT, {0xFE, 0xFF}, -2},
      {"a DWord", DATATYPE_DWORD, {0x01, 0x02, 0x03, 0x04}, 0x04030201},
      {"a point reference", DATATYPE_DWORD, {0x01, 0x02, 0x03, 0x04}, 0x030201, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RocTagFields f = Fields(1, 13, static_cast<std::uint16_t>(c.bytes.size()));
    f.threeBytes = c.threeBytes;
    CVariantValue value;
    ASSERT_TRUE(DecodeParameter(f, c.type, c.bytes, false, value));
    // Comparing as double lets one table serve all the types, as each value here fits a double
    // exactly.
    EXPECT_DOUBLE_EQ(value.GetDouble(), c.value);
  }
}

TEST(RocValues, BitsAndText) {
  RocTagFields f = Fields(1, 3, 1);
  f.hasBit = true;
  // Mask 0x04 is bit 2. It is set in 0x05 and is the one bit clear in 0xFB, so a wrong mask would
  // fail one of the two reads.
  f.bitMask = 0x04;
  CVariantValue value;
  ASSERT_TRUE(DecodeParameter(f, DATATYPE_BOOLEAN, Bytes{0x05}, false, value));
  EXPECT_TRUE(value.GetBool());
  ASSERT_TRUE(DecodeParameter(f, DATATYPE_BOOLEAN, Bytes{0xFB}, false, value));
  EXPECT_FALSE(value.GetBool());
  CVariantValue on;
  on.SetBool(TRUE);
  // A bit is written as its whole byte, so the last argument supplies the other seven bits: 0x01
  // with bit 2 set is 0x05, and 0xFF with it cleared is 0xFB.
  EXPECT_EQ(EncodeParameter(f, DATATYPE_BOOLEAN, on, false, 0x01), (Bytes{0x05}));
  CVariantValue off;
  off.SetBool(FALSE);
  EXPECT_EQ(EncodeParameter(f, DATATYPE_BOOLEAN, off, false, 0xFF), (Bytes{0xFB}));

  CVariantValue text;
  text.SetString(u"AB");
  EXPECT_EQ(EncodeParameter(Fields(1, 0, 4), DATATYPE_STRING, text, false), (Bytes{'A', 'B', ' ', ' '}));
  // Text longer than the parameter loses its end and is not refused.
  text.SetString(u"ABCDEF");
  EXPECT_EQ(EncodeParameter(Fields(1, 0, 4), DATATYPE_STRING, text, false), (Bytes{'A', 'B', 'C', 'D'}));
}

TEST(RocValues, FloatWriteAndTheClock) {
  CVariantValue number;
  number.SetFloat(1.5F);
  EXPECT_EQ(EncodeParameter(Fields(1, 13, 4), DATATYPE_FLOAT, number, false), (Bytes{0x00, 0x00, 0xC0, 0x3F}));
  // The size of 3 alone does not make a reference; threeBytes is what makes the encoder send three
  // bytes.
  RocTagFields ref = Fields(0, 1, 3);
  ref.threeBytes = true;
  CVariantValue reference;
  reference.SetDWord(0x0A0B0C);
  EXPECT_EQ(EncodeParameter(ref, DATATYPE_DWORD, reference, false), (Bytes{0x0C, 0x0B, 0x0A}));
  EXPECT_EQ(WriteValueBytes(ref, DATATYPE_DWORD, false), 3);

  // 5 March 2009, 10:20:30 both ways; a year before 2000 cannot be sent.
  const RocTagFields clock = Fields(12, 8, 6);
  // The same tag is the clock only where the driver has one, so the flag has to be passed along
  // with the fields.
  ASSERT_TRUE(IsRocClock(clock, true));
  EXPECT_FALSE(IsRocClock(clock, false));
  EXPECT_EQ(WriteValueBytes(clock, DATATYPE_DATE, true), 6);
  CVariantValue value;
  // The clock's bytes run from the second up to the year: 30 s, 20 min, 10 h, day 5, month 3, year
  // 9 for 2009.
  ASSERT_TRUE(DecodeParameter(clock, DATATYPE_DATE, Bytes{30, 20, 10, 5, 3, 9}, true, value));
  SYSTEMTIME time{};
  ASSERT_TRUE(nx::win::OleDateToSystemTime(value.GetDouble(), 1000, time));
  EXPECT_EQ(time.wYear, 2009);
  EXPECT_EQ(time.wMonth, 3);
  EXPECT_EQ(time.wDay, 5);
  EXPECT_EQ(time.wHour, 10);
  EXPECT_EQ(EncodeParameter(clock, DATATYPE_DATE, value, true), (Bytes{30, 20, 10, 5, 3, 9}));
  SYSTEMTIME old{.wYear = 1999,
                 .wMonth = 12,
                 .wDayOfWeek = 0,
                 .wDay = 31,
                 .wHour = 0,
                 .wMinute = 0,
                 .wSecond = 0,
                 .wMilliseconds = 0};
  DATE date = 0;
  // The date itself must convert, so that the refusal below comes from the year 1999 and not from
  // an invalid date.
  ASSERT_TRUE(nx::win::SystemTimeToOleDate(old, date));
  CVariantValue before;
  before.SetDouble(date);
  EXPECT_FALSE(EncodeParameter(clock, DATATYPE_DATE, before, true).has_value());
}

}  // namespace
}  // namespace nx::roc
