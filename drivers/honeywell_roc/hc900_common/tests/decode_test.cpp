// The value decoder on the bytes a read brings: every type in both word orders, floats that are
// not normal numbers, Booleans held as floats, register bits and the option bit they clear,
// coils, and data too short.
#include "drivers/honeywell_roc/hc900_common/decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drivers/honeywell_roc/hc900_common/address.h"
#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::hc900 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record of the address and type, fields as the parse hook gives them.
CScanTag Record(const char16_t* address, DATATYPE type, bool firstWordLow = false) {
  const AnalysedAddress analysed = AnalyseAddress(address, {}, type, kAccessDriverChooses);
  // EXPECT is used because ASSERT needs a function that returns void; a refused address is
  // reported and the record is still built from what the analysis gave.
  EXPECT_EQ(analysed.code, kAddressValid);
  CScanTag record;
  record.dataType = type;
  SetTagFields(record, FieldsOf(analysed, firstWordLow));
  return record;
}

TEST(Hc900DecodeTest, ValuesOfEveryTypeInBothWordOrders) {
  struct Case {
    DATATYPE type;
    Bytes high;  // first word high
    double value;
  };
  const Case cases[] = {
      {DATATYPE_SHORT, {0xFF, 0xFE}, -2},
      {DATATYPE_WORD, {0xFF, 0xFE}, 65534},
      {DATATYPE_BCD, {0x12, 0x34}, 1234},
      {DATATYPE_LONG, {0xFF, 0xFF, 0xFF, 0xFD}, -3},
      {DATATYPE_DWORD, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
      {DATATYPE_LBCD, {0x12, 0x34, 0x56, 0x78}, 12345678},
      {DATATYPE_FLOAT, {0x3F, 0xC0, 0x00, 0x00}, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CScanTag high = Record(u"400001", c.type);
    ASSERT_TRUE(DecodeTagValue(high, c.high, 0));
    EXPECT_EQ(high.value.GetDouble(), c.value);
    // One-register types stop here, having no second word to swap.
    if (c.high.size() < 4) continue;
    // Only the registers trade places, the bytes inside each stay high first: 12 34 56 78 arrives
    // as 56 78 12 34.
    Bytes low{c.high[2], c.high[3], c.high[0], c.high[1]};
    CScanTag swapped = Record(u"400001", c.type, true);
    ASSERT_TRUE(DecodeTagValue(swapped, low, 0));
    EXPECT_EQ(swapped.value.GetDouble(), c.value) << "the first register is the low half";
  }
}

// These patterns decode successfully as zero, so the caller sees a good read and not a failure.
TEST(Hc900DecodeTest, FloatsThatAreNoNormalNumbersReadAsZero) {
  const Bytes values[] = {
      {0x7F, 0xC0, 0x00, 0x00},  // NaN
      {0x7F, 0x80, 0x00, 0x00},  // infinity
      {0x00, 0x00, 0x00, 0x01},  // a denormal
      {0x80, 0x00, 0x00, 0x00},  // -0
  };
  for (const Bytes& high : values) {
    for (const bool firstWordLow : {false, true}) {
      CScanTag record = Record(u"400001", DATATYPE_FLOAT, firstWordLow);
      const Bytes wire = firstWordLow ? Bytes{high[2], high[3], high[0], high[1]} : high;
      ASSERT_TRUE(DecodeTagValue(record, wire, 0));
      EXPECT_EQ(record.value.GetFloat(), 0.0f);
      // Minus zero compares equal to 0.0f and passes the line above; only the sign bit shows that
      // 80 00 00 00 became plus zero.
      EXPECT_FALSE(std::signbit(record.value.GetFloat()));
    }
  }
}

// 406337 starts a holding range where a Boolean is held as a two-register float. True needs a
// normal number of either sign, so 1.0 and -10.0 count, while zero, NaN, infinity and a denormal
// read as false.
TEST(Hc900DecodeTest, BooleansHeldAsFloatsAreTrueForNormalNumbers) {
  struct Case {
    Bytes wire;
    bool value;
  };
  for (const Case& c : {Case{{0x3F, 0x80, 0x00, 0x00}, true}, Case{{0xC1, 0x20, 0x00, 0x00}, true},
                        Case{{0x00, 0x00, 0x00, 0x00}, false}, Case{{0x7F, 0xC0, 0x00, 0x00}, false},
                        Case{{0x00, 0x00, 0x00, 0x01}, false}, Case{{0x7F, 0x80, 0x00, 0x00}, false}}) {
    CScanTag record = Record(u"406337", DATATYPE_BOOLEAN);
    ASSERT_TRUE(DecodeTagValue(record, c.wire, 0));
    EXPECT_EQ(record.value.GetBool(), c.value);
  }
  CScanTag lowFirst = Record(u"406337", DATATYPE_BOOLEAN, true);
  ASSERT_TRUE(DecodeTagValue(lowFirst, Bytes{0x00, 0x00, 0x3F, 0x80}, 0));
  EXPECT_TRUE(lowFirst.value.GetBool()) << "1.0 with the low word first";
  CScanTag shortData = Record(u"406337", DATATYPE_BOOLEAN);
  // Two bytes are half a float, so the decode is refused although 3F 80 is the high word of 1.0.
  EXPECT_FALSE(DecodeTagValue(shortData, Bytes{0x3F, 0x80}, 0));
}

TEST(Hc900DecodeTest, ARegisterBitCountsItsRegisterReadOnceDecoded) {
  CScanTag record = Record(u"400001.15", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Option(modbus::TcpFieldsOf(record), TagOption::ImageNotRead));
  EXPECT_FALSE(DecodeTagValue(record, Bytes{0x80}, 0)) << "a register is two bytes";
  // A refused decode must leave the option set, since no register value was taken from the data.
  EXPECT_TRUE(Option(modbus::TcpFieldsOf(record), TagOption::ImageNotRead));
  // Bit 15 is the top bit of the register, so the high-first bytes 80 00 make it true.
  ASSERT_TRUE(DecodeTagValue(record, Bytes{0x80, 0x00}, 0));
  EXPECT_TRUE(record.value.GetBool());
  EXPECT_FALSE(Option(modbus::TcpFieldsOf(record), TagOption::ImageNotRead));
  CScanTag clear = Record(u"300001.0", DATATYPE_BOOLEAN);
  // FF FE has all bits set but bit 0, so picking another bit would give true.
  ASSERT_TRUE(DecodeTagValue(clear, Bytes{0xFF, 0xFE}, 0));
  EXPECT_FALSE(clear.value.GetBool());
}

TEST(Hc900DecodeTest, CoilsAreTheirBitOfTheByte) {
  CScanTag record = Record(u"000001", DATATYPE_BOOLEAN);
  // The last argument numbers the bit from the low end: 04 holds only bit 2, so 2 gives true and 1
  // gives false.
  ASSERT_TRUE(DecodeTagValue(record, Bytes{0x04}, 2));
  EXPECT_TRUE(record.value.GetBool());
  ASSERT_TRUE(DecodeTagValue(record, Bytes{0x04}, 1));
  EXPECT_FALSE(record.value.GetBool());
}

TEST(Hc900DecodeTest, TypesWithoutARegisterFormAreNotDecoded) {
  CScanTag record = Record(u"400001", DATATYPE_WORD);
  // The type is changed after the record is made, so the refusal comes from the decoder and not
  // from the address analysis. Eight bytes rule out short data as the reason.
  record.dataType = DATATYPE_DATE;
  EXPECT_FALSE(DecodeTagValue(record, Bytes{0, 1, 2, 3, 4, 5, 6, 7}, 0));
  record.dataType = DATATYPE_FLOAT;
  EXPECT_FALSE(DecodeTagValue(record, Bytes{0x3F, 0x80}, 0));
}

}  // namespace
}  // namespace nx::hc900
