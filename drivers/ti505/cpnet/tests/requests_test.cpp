// Golden frames of the reads tags ask for, plain and packed, and replies into block data.
#include "drivers/ti505/cpnet/requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ti505/cpnet/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ti505 {
namespace {

// The request size goes to both the check and the placement, so that both work with the same block
// limits. The type left by the check is copied into the address before it is placed.
CScanTag Placed(std::u16string_view text, EthernetPlacementOptions placement = {}) {
  int type = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  _tag505ETHADDRESS address;
  EthernetAddressOptions options;
  options.requestSize = placement.requestSize;
  EXPECT_EQ(Check505EthernetAddress(text, type, access, options, address), kAddressValid);
  address.dataType = type;
  CScanTag record;
  PlaceEthernetTag(record, address, placement, 0);
  return record;
}

// The block record the framework makes of `first` reaching to the end of `last`.
CScanTag Block(const CScanTag& first, const CScanTag& last) {
  // Both offsets count from the start of the same block, so the two tags must share one. V1 at 0
  // and V125 at 248 with 2 bytes give 250 bytes, or 125 words.
  CScanTag block = first;
  block.flags.blockRecord = true;
  block.dataSize = last.offset + last.dataSize - first.offset;
  return block;
}

TEST(Ti505EthernetRequests, PlainReadOfABlockRunsFromItsFirstMemberToItsLast) {
  const CScanTag block = Block(Placed(u"V1"), Placed(u"V125"));
  const CampRead read = ReadOf(block);
  EXPECT_EQ(read.target.code, 1);
  EXPECT_EQ(read.target.address, 1U);
  EXPECT_EQ(read.words, 125);
  EXPECT_EQ(CampReadRequest(read.target, read.words, 0), "[04000100000101007D0382]");

  // V12D covers words 12 and 13, so the read runs from 10 to 13.
  const CampRead middle = ReadOf(Block(Placed(u"V10"), Placed(u"V12D")));
  EXPECT_EQ(middle.target.address, 10U);
  EXPECT_EQ(middle.words, 4);
  // Sixteen points share a word, so X20 lies in the word starting at point 17 and X40 in the one
  // starting at 33.
  const CampRead points = ReadOf(Block(Placed(u"X20"), Placed(u"X40")));
  EXPECT_EQ(points.target.address, 17U);
  EXPECT_EQ(points.words, 2);
  // One step is read with its whole drum: the address is the drum and the length its 16 steps.
  const CampRead drum = ReadOf(Placed(u"DCP3.5"));
  EXPECT_EQ(drum.target.address, 3U);
  EXPECT_EQ(drum.words, 16);
}

TEST(Ti505EthernetRequests, PackedReadsBySegment) {
  const CampRead lpv = ReadOf(Placed(u"LPV1"));
  const auto packed = PackedReadOf(lpv, false);
  ASSERT_TRUE(packed.has_value());
  EXPECT_EQ(packed->subRequests, std::vector<std::string>{"147FFFC1000102????"});

  EXPECT_FALSE(PackedReadOf(ReadOf(Placed(u"LCF1")), false).has_value()) << "LCF has no segment: read plain";
  EXPECT_FALSE(PackedReadOf(ReadOf(Placed(u"X1")), false).has_value()) << "discretes only on a TI565";
  EXPECT_FALSE(PackedReadOf(ReadOf(Block(Placed(u"V1"), Placed(u"V37"))), false).has_value()) << "74 bytes";

  // The 36 words, 72 bytes, still fit and split into 14, 14 and 8, starting at zero-based offsets
  // 0, 14 and 28.
  const auto v = PackedReadOf(ReadOf(Block(Placed(u"V1"), Placed(u"V36"))), false);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->subRequests,
            (std::vector<std::string>{"147F780000000E????", "147F7800000E0E????", "147F7800001C08????"}));
  ASSERT_EQ(v->expected.size(), 3U);
  EXPECT_EQ(v->expected[2].words, 8);

  // Nine two-word values make 18 words, split 14 and 4. The start counts loops here, so after
  // seven values the second part begins at loop 8.
  const auto lpvs = PackedReadOf(ReadOf(Block(Placed(u"LPV1"), Placed(u"LPV9"))), false);
  ASSERT_TRUE(lpvs.has_value());
  EXPECT_EQ(lpvs->subRequests, (std::vector<std::string>{"147FFFC100010E????", "147FFFC1000804????"}));

  // The 16 points from 17 are asked for in two groups of eight, starting at 17 (0x11) and 25
  // (0x19).
  const auto points = PackedReadOf(ReadOf(Placed(u"X17", {250, true})), true);
  ASSERT_TRUE(points.has_value());
  EXPECT_EQ(points->subRequests, (std::vector<std::string>{"147F7FF4001108????", "147F7FF4001908????"}));
}

TEST(Ti505EthernetRequests, RepliesIntoBlockData) {
  EXPECT_EQ(BlockDataOf(std::vector<std::uint16_t>{0x1234, 0xABCD}, false),
            (std::vector<std::uint8_t>{0x12, 0x34, 0xAB, 0xCD}));
  // Each word holds one point, and any nonzero word sets its bit. Point 0 becomes bit 0 of the low
  // byte, which comes second, and point 9 becomes bit 1 of the high byte.
  std::vector<std::uint16_t> points(16, 0);
  points[0] = 1;
  points[9] = 7;
  EXPECT_EQ(BlockDataOf(points, true), (std::vector<std::uint8_t>{0x02, 0x01}));
}

}  // namespace
}  // namespace nx::ti505
