/*
 * Checks what PlaceMelsecTag leaves in a scan tag, from address text to record. Placed runs the
 * text through the check and the placement with a chosen driver number, and the tests compare the
 * block key, byte offset, mask and sizes.
 */
#include "drivers/mitsubishi/common/melsec_tag_fields.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::mitsubishi {
namespace {

CScanTag Placed(MelsecSeries series, std::u16string_view text, int type, int driverNumber) {
  int access = -1;
  MelsecAddress address;
  EXPECT_EQ(CheckMelsecAddress(series, {}, text, type, access, address), kMelsecValid);
  CScanTag record;
  PlaceMelsecTag(record, address, driverNumber);
  return record;
}

// D100.3 sits in the block from D0, so the key's low half is 0, the offset is 100 * 2 bytes and
// the mask is 1 << 3. M9020 is 20 relays after M9000: word 1, hence byte 2, and bit 4.
TEST(MelsecTagFields, BlockMembersCarryKeyOffsetAndMask) {
  const CScanTag bit = Placed(MelsecSeries::Q, u"D100.3", DATATYPE_DEFAULT, 2);
  EXPECT_EQ(bit.blockKey1, DWORD{2} << 24 | DWORD{kDevD} << 16);
  EXPECT_EQ(bit.offset, 200);
  EXPECT_EQ(bit.bitMask, 8u);
  EXPECT_TRUE(bit.flags.blockable);
  EXPECT_EQ(MelsecFieldsOf(bit).bitOrLength, 3);

  const CScanTag relay = Placed(MelsecSeries::A, u"M9020", DATATYPE_DEFAULT, kNoDriverNumber);
  EXPECT_EQ(relay.blockKey1, DWORD{255} << 24 | DWORD{kDevM} << 16 | 9000);
  EXPECT_EQ(relay.offset, 2);
  EXPECT_EQ(relay.bitMask, 1u << 4);

  const CScanTag word = Placed(MelsecSeries::Q, u"D300", DATATYPE_DEFAULT, 0);
  EXPECT_EQ(word.bitMask, kNoBitMask);
  EXPECT_EQ(word.blockKey1 & 0xFFFF, 254u);
}

// Two rows of three LONGs take 2 * 3 * 4 = 24 bytes; a text's size is its length in characters.
TEST(MelsecTagFields, ArraysAndTextsAreReadOnTheirOwn) {
  const CScanTag array = Placed(MelsecSeries::Q, u"D100[2][3]", DATATYPE_LONG, 0);
  EXPECT_TRUE(array.flags.isArray);
  EXPECT_EQ(array.arrayRows, 2);
  EXPECT_EQ(array.arrayColumns, 3);
  EXPECT_EQ(array.dataSize, 24);
  EXPECT_FALSE(array.flags.blockable);

  const CScanTag text = Placed(MelsecSeries::Q, u"DSL100.20", DATATYPE_DEFAULT, 0);
  EXPECT_EQ(text.dataSize, 20);
  EXPECT_FALSE(text.flags.blockable);
  EXPECT_EQ(MelsecFieldsOf(text).textOrder, MelsecTextOrder::LowFirst);
}

}  // namespace
}  // namespace nx::mitsubishi
