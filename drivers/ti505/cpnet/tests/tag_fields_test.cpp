// Where tags of each memory type lie in the read blocks: the block's plain-read address and
// words, the tag's offset, and what is read alone.
#include "drivers/ti505/cpnet/tag_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ti505 {
namespace {

// The final argument, 3, is the number that the block key test expects above the code. The type is
// set on the record as well as on the address, after the check has had its chance to change it.
CScanTag Placed(std::u16string_view text, EthernetPlacementOptions placement = {}, int type = DATATYPE_DEFAULT) {
  int access = kAccessDriverChooses;
  EthernetAddressOptions options;
  options.requestSize = placement.requestSize;
  _tag505ETHADDRESS address;
  EXPECT_EQ(Check505EthernetAddress(text, type, access, options, address), kAddressValid)
      << std::string(text.begin(), text.end());
  address.dataType = type;
  CScanTag record;
  record.dataType = static_cast<DATATYPE>(type);
  PlaceEthernetTag(record, address, placement, 3);
  return record;
}

TEST(Ti505EthernetTagFields, BlocksOfEachKind) {
  struct Case {
    const char16_t* text;
    EthernetPlacementOptions placement;
    std::uint32_t blockAddress;
    std::uint16_t blockWords;
    int offset;
    DWORD block;
  };
  // With 64-byte requests a block holds 32 words, so V300 falls in block 10, which starts at 289,
  // and lies (300 - 289) * 2 = 22 bytes in. Two-word values use 124 words instead of 125, so that
  // none is split between blocks: LPV62 ends block 1 and LPV63 opens block 2. A TI565 block covers
  // 16 points, while elsewhere 125 words cover 2000.
  const std::vector<Case> cases = {
      {u"V1", {}, 1, 125, 0, 1},       {u"V125", {}, 1, 125, 248, 1},
      {u"V126", {}, 126, 125, 0, 2},   {u"V300", {64, false}, 289, 32, 22, 10},
      {u"LPV1", {}, 1, 124, 0, 1},     {u"LPV62", {}, 1, 124, 244, 1},
      {u"LPV63", {}, 63, 124, 0, 2},   {u"LCF1.31", {}, 1, 124, 0, 1},
      {u"X1", {}, 1, 125, 0, 1},       {u"X17", {}, 1, 125, 2, 1},
      {u"X2001", {}, 2001, 125, 0, 2}, {u"X17", {250, true}, 17, 16, 0, 2},
      {u"DCP7.3", {}, 7, 16, 4, 8},
  };
  for (const Case& c : cases) {
    const CScanTag record = Placed(c.text, c.placement);
    const auto& fields = EthernetFieldsOf(record);
    const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(fields.blockAddress, c.blockAddress) << name;
    EXPECT_EQ(fields.blockWords, c.blockWords) << name;
    EXPECT_EQ(record.offset, c.offset) << name;
    EXPECT_EQ(record.blockKey2, c.block) << name;
    // The code fills the low byte of the key, so tags of different codes never share a block even
    // when their block numbers match.
    EXPECT_EQ(record.blockKey1, DWORD{3} << 8 | fields.code) << name;
    EXPECT_TRUE(record.flags.blockable) << name;
  }
}

TEST(Ti505EthernetTagFields, ArraysAndForceListsAreReadAlone) {
  // Four words make 8 bytes, read from the array's own address and not from the start of a block.
  const CScanTag array = Placed(u"V100 [4]", {}, DATATYPE_WORD + 20);
  EXPECT_TRUE(array.flags.isArray);
  EXPECT_FALSE(array.flags.blockable);
  EXPECT_EQ(EthernetFieldsOf(array).ownAddress, 100U);
  EXPECT_EQ(EthernetFieldsOf(array).ownWords, 4U);
  EXPECT_EQ(array.dataSize, 8);

  const CScanTag force = Placed(u"FFX");
  EXPECT_FALSE(force.flags.blockable);
  EXPECT_EQ(EthernetFieldsOf(force).code, 193);
  EXPECT_EQ(EthernetFieldsOf(Placed(u"FFSTART")).code, 197);
}

TEST(Ti505EthernetTagFields, ValuesCrossingTheirBlockAreReadAlone) {
  // V125D needs words 125 and 126, but its block ends at 125, so it gets a two-word read of its
  // own.
  const CScanTag crossing = Placed(u"V125D");
  EXPECT_FALSE(crossing.flags.blockable);
  EXPECT_EQ(EthernetFieldsOf(crossing).ownAddress, 125U);
  EXPECT_EQ(EthernetFieldsOf(crossing).ownWords, 2U);
  const CScanTag text = Placed(u"V100.10H");
  EXPECT_EQ(text.dataSize, 10);
  EXPECT_EQ(EthernetFieldsOf(text).stringLength, 10U);
}

}  // namespace
}  // namespace nx::ti505
