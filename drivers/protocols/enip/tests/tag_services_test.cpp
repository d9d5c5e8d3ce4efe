#include "drivers/protocols/enip/tag_services.h"

#include <gtest/gtest.h>

#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/segments.h"
#include "tests/support/hex.h"

namespace nx::enip {
namespace {

using test::Bytes;
using test::Hex;

Bytes Path(std::string_view name) {
  Bytes path;
  AppendSymbolSegment(path, name);
  return path;
}

TEST(TagServices, FragmentedReadAndWriteLayouts) {
  Bytes read;
  AppendReadTagFragmented(read, Path("Arr"), 600, 0);
  EXPECT_EQ(read, Hex("52 03 91 03 417272 00 5802 00000000"));
  Bytes write;
  AppendWriteTagFragmented(write, Path("Ab"), 0xC4, 1, 8, Hex("2A000000"));
  EXPECT_EQ(write, Hex("53 02 91 02 4162 C400 0100 08000000 2A000000"));
}

TEST(TagServices, ReadModifyWriteOfABitOfAnInt) {
  Bytes set;
  AppendReadModifyWrite(set, Path("I"), MasksForBit(3, true, 2));
  EXPECT_EQ(set, Hex("4E 02 91 01 49 00 0200 0800 FFFF"));
  Bytes clear;
  AppendReadModifyWrite(clear, Path("I"), MasksForBit(3, false, 2));
  EXPECT_EQ(clear, Hex("4E 02 91 01 49 00 0200 0000 F7FF"));
  EXPECT_EQ(MasksForBit(31, true, 4).orMask, Hex("00000080"));
  EXPECT_EQ(MasksForBit(16, false, 2).andMask, Hex("FFFF")) << "a bit out of the width changes nothing";
}

TEST(TagServices, PhysicalReadAndProjectCheck) {
  Bytes read;
  AppendPhysicalRead(read, 0x00123456, kMaxPhysicalReadUnits);
  EXPECT_EQ(read, Hex("4C 02 20722400 56341200 7200"));
  Bytes check;
  AppendProjectCheck(check);
  EXPECT_EQ(check, Hex("03 02 20AC2401 0100 0100"));
}

TEST(TagServices, ReadReplyDataCarriesAStructureHandle) {
  ReadReplyData data;
  const Bytes dint = Hex("C400 2A000000");
  ASSERT_TRUE(DecodeReadReplyData(dint, data));
  EXPECT_EQ(data.type, 0xC4);
  EXPECT_EQ(data.values.size(), 4u);
  const Bytes structure = Hex("A002 3412 0102");
  ASSERT_TRUE(DecodeReadReplyData(structure, data));
  EXPECT_EQ(data.structureHandle, 0x1234);
  EXPECT_EQ(data.values.size(), 2u);
  EXPECT_FALSE(DecodeReadReplyData(Hex("A002 34"), data));
}

TEST(MultipleService, TheProjectCheckAloneMakesTwentyBytes) {
  Bytes check;
  AppendProjectCheck(check);
  const Bytes packet = BuildMultipleServicePacket(std::vector<Bytes>{check});
  EXPECT_EQ(packet, Hex("0A 02 20022401 0100 0400 03 02 20AC2401 0100 0100"));
  EXPECT_EQ(packet.size() + 2, 22u) << "with the sequence count, the connected data item";
}

TEST(MultipleService, ReplyWalkChecksCountAndOffsets) {
  const struct {
    const char* name;
    Bytes data;
    MultipleServiceError want;
    std::size_t replies;
  } cases[] = {
      {"two replies", Hex("0200 0600 0A00 83000000 CC000000 C4002A000000"), MultipleServiceError::Ok, 2},
      {"none", Hex("0000"), MultipleServiceError::Ok, 0},
      {"count past the end", Hex("0300 0800 0A00"), MultipleServiceError::Short, 0},
      {"no count", Hex("02"), MultipleServiceError::Short, 0},
      {"offset into the table", Hex("0200 0200 0A00 83000000 CC000000"), MultipleServiceError::BadOffset, 0},
      {"offsets backwards", Hex("0200 0A00 0600 83000000 CC000000"), MultipleServiceError::BadOffset, 0},
      {"offset past the end", Hex("0100 FF00 83000000"), MultipleServiceError::BadOffset, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::span<const std::uint8_t>> replies;
    EXPECT_EQ(SplitMultipleServiceReply(c.data, replies), c.want) << c.name;
    EXPECT_EQ(replies.size(), c.replies) << c.name;
  }
  const Bytes data = Hex("0200 0600 0A00 83000000 CC000000 C4002A000000");
  std::vector<std::span<const std::uint8_t>> replies;
  ASSERT_EQ(SplitMultipleServiceReply(data, replies), MultipleServiceError::Ok);
  EXPECT_EQ(Bytes(replies[1].begin(), replies[1].end()), Hex("CC000000 C4002A000000"));
}

}  // namespace
}  // namespace nx::enip
