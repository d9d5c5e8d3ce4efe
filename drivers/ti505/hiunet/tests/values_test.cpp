// The TIWAY driver's value coding in the 505's word order, the tags' places in their blocks and
// the device IDs: each case from an address as the address check leaves it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "drivers/ti505/hiunet/models.h"
#include "drivers/ti505/hiunet/tag_fields.h"
#include "drivers/ti505/hiunet/tiway_values.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ti505 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Cuts each UTF-16 unit to a char so that a failure message can print the address; that is enough
// for the ASCII addresses used here.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// A scan tag record placed as drv_ParseTagAddress places it.
CScanTag Placed(const char16_t* address, int type, int bitOrder = kTiwayBit1IsLsb) {
  CScanTag record;
  int access = kAccessDriverChooses;
  _tagTIWAYADDRESS parsed;
  // A refused address is reported here but doesn't stop the test, so later failures on the same
  // record may only follow from this one.
  EXPECT_EQ(CheckTiwayAddress(address, type, access, {.bitOrder = bitOrder}, parsed), kAddressValid);
  record.dataType = static_cast<DATATYPE>(type);
  PlaceTiwayTag(record, parsed, 2);
  return record;
}

TEST(TiwayValues, DecodeInThe505sWordOrder) {
  struct Case {
    const char16_t* address;
    int type;
    Bytes data;
    double value;
  };
  // The LONG shows both orders at once: with the less significant word first it would read
  // 0x56781234. In V1.3 bit 3 has the mask 0x0004, which lies in the second byte because each word
  // comes high byte first. A float whose exponent is all ones, here infinity, is expected to read
  // as 0.
  const std::vector<Case> cases = {
      {u"V1", DATATYPE_WORD, {0x12, 0x34}, 0x1234},
      {u"V1", DATATYPE_SHORT, {0xFF, 0xFE}, -2},
      {u"V1", DATATYPE_LONG, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
      {u"V1", DATATYPE_FLOAT, {0x3F, 0xC0, 0x00, 0x00}, 1.5},
      {u"V1", DATATYPE_FLOAT, {0x7F, 0x80, 0x00, 0x00}, 0},  // exponent all ones
      {u"V1.3", DATATYPE_BOOLEAN, {0x00, 0x04}, 1},          // bit 1 the least significant
      {u"V1.3", DATATYPE_BOOLEAN, {0x04, 0x00}, 0},
      {u"DSP2", DATATYPE_BYTE, {7}, 7},
      {u"X1", DATATYPE_BOOLEAN, {0x80, 0x00}, 1},  // the first point the word's top bit
      {u"X2", DATATYPE_BOOLEAN, {0x80, 0x00}, 0},
  };
  for (const Case& c : cases) {
    const CScanTag record = Placed(c.address, c.type);
    CVariantValue value;
    ASSERT_TRUE(DecodeTiwayValue(record, c.data, value)) << Narrow(c.address);
    EXPECT_EQ(value.GetDouble(), c.value) << Narrow(c.address);
  }
  CVariantValue value;
  // A LONG needs four bytes; with two the decoder must refuse rather than read past the end.
  EXPECT_FALSE(DecodeTiwayValue(Placed(u"V1", DATATYPE_LONG), Bytes{0x12, 0x34}, value)) << "too short";
}

TEST(TiwayValues, WritesGoInThe505sWordOrder) {
  CScanTag real = Placed(u"V10", DATATYPE_LONG);
  real.writeValue.SetLong(0x12345678);
  EXPECT_EQ(EncodeTiwayWrite(real, std::nullopt), (Bytes{0x12, 0x34, 0x56, 0x78}));
  CScanTag step = Placed(u"DSP2", DATATYPE_BYTE);
  // Drum steps run from 1 to 16, so 20 is held at 16 and the 0 below is raised to 1.
  step.writeValue.SetLong(20);
  EXPECT_EQ(EncodeTiwayWrite(step, std::nullopt), Bytes{16});
  step.writeValue.SetLong(0);
  EXPECT_EQ(EncodeTiwayWrite(step, std::nullopt), Bytes{1});
  CScanTag point = Placed(u"Y5", DATATYPE_BOOLEAN);
  point.writeValue.SetBool(TRUE);
  // A discrete point is written as one byte, 1 or 0, and needs no word read first, unlike the bit
  // of V below.
  EXPECT_EQ(EncodeTiwayWrite(point, std::nullopt), Bytes{1});
  // A bit needs its word, and goes merged into it.
  CScanTag bit = Placed(u"V5.3", DATATYPE_BOOLEAN);
  bit.writeValue.SetBool(TRUE);
  // Without the current word nothing can be sent, since the other 15 bits would have to be made
  // up.
  EXPECT_FALSE(EncodeTiwayWrite(bit, std::nullopt));
  const Bytes word{0x01, 0x00};
  // The word 0x0100 with mask 0x0004 set becomes 0x0104, so the bit that was already on stays on.
  EXPECT_EQ(EncodeTiwayWrite(bit, std::span<const std::uint8_t>(word)), (Bytes{0x01, 0x04}));
}

TEST(TiwayValues, TagsArePlacedInTheBlocksOfTheirType) {
  const CScanTag v100 = Placed(u"V100", DATATYPE_WORD);
  // V100 is element 99 counted from 0, and 99 / 64 = 1, so its block starts at 1 + 64 = 65. It
  // lies 35 words into that block, which is 70 bytes.
  EXPECT_EQ(FieldsOf(v100).blockFirst, 65u) << "blocks of 64 words from V1";
  EXPECT_EQ(v100.offset, 35 * 2);
  EXPECT_EQ(v100.blockKey1 >> 16, (2u << 8) | 0u);
  EXPECT_TRUE(v100.flags.blockable);
  const CScanTag task = Placed(u"ASPH2", DATATYPE_FLOAT);
  EXPECT_FALSE(task.flags.blockable) << "a loop or alarm variable is read on its own";
  EXPECT_TRUE(IsTaskForm(MemoryTypeOf(FieldsOf(task))));
  const CScanTag point = Placed(u"X20", DATATYPE_BOOLEAN);
  EXPECT_EQ(point.offset, 2) << "the word of points 17 to 32";
  // Point 17 is the top bit of its word, so point 20 is three places lower: 0x8000 >> 3 = 0x1000.
  EXPECT_EQ(point.bitMask, 0x8000u >> 3);
}

TEST(TiwayModel, TheDeviceIdIsASecondaryAddress) {
  // Leading blanks and trailing letters are accepted around a number from 1 to 254, while a text
  // with no number at its start is refused.
  for (const char16_t* id : {u"1", u"254", u" 17", u"5abc"}) EXPECT_TRUE(IsTiwayDeviceId(id));
  for (const char16_t* id : {u"0", u"255", u"abc", u"", u"-3"}) EXPECT_FALSE(IsTiwayDeviceId(id));
}

}  // namespace
}  // namespace nx::ti505
