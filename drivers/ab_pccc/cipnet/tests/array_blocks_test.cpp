#include "drivers/ab_pccc/cipnet/tags/array_blocks.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

LogixTagAddress Parsed(std::u16string_view text, int type = DATATYPE_LONG) {
  LogixTagAddress address;
  EXPECT_EQ(ParseLogixTagAddress(text, type, DATATYPE_LONG, address), 0);
  return address;
}

LogixArrayBlockTable::Placement Join(LogixArrayBlockTable& table, std::u16string_view text, int type = DATATYPE_LONG) {
  const LogixTagAddress a = Parsed(text, type);
  return table.Join(a.path, a.lastElementIndex, a.lastElementOffset, 120);
}

TEST(ArrayBlocks, ElementsShareBlocksOfTheBlockSize) {
  LogixArrayBlockTable table;
  const auto first = Join(table, u"Arr[0]");
  const auto last = Join(table, u"Arr[119]");
  const auto next = Join(table, u"Arr[120]");
  EXPECT_EQ(first.block, last.block);
  EXPECT_EQ(last.slotOffset, 8u * 119);
  EXPECT_NE(next.block, first.block);
  EXPECT_EQ(next.slotOffset, 0u);
  std::string name;
  std::uint32_t number = 0;
  ASSERT_TRUE(table.With(next.block, [&](ArrayBlock& b) {
    name = b.name;
    number = b.blockNumber;
  }));
  EXPECT_EQ(number, 1u);
  EXPECT_TRUE(name.ends_with(")_1")) << name;
  EXPECT_NE(Join(table, u"Arr[1,5]").block, Join(table, u"Arr[2,5]").block);
  EXPECT_EQ(table.Count(), 4u);
}

TEST(ArrayBlocks, RequestPathsAndValueOffsets) {
  LogixArrayBlockTable table;
  const auto third = Join(table, u"Arr[245]");
  Bytes path;
  table.With(third.block, [&](ArrayBlock& b) { path = BlockRequestPath(b, BlockFirstElement(b, 0, 120), false); });
  EXPECT_EQ(path, (Bytes{0x91, 3, 'A', 'r', 'r', 0, 0x29, 0x00, 0xF0, 0x00}));

  const auto bools = Join(table, u"Bools[5]", DATATYPE_BOOLEAN);
  table.With(bools.block, [&](ArrayBlock& b) { path = BlockRequestPath(b, BlockFirstElement(b, 0, 120), true); });
  EXPECT_EQ(path, (Bytes{0x91, 5, 'B', 'o', 'o', 'l', 's', 0}));

  ArrayBlock dints;
  dints.cipType = 0xC4;
  EXPECT_EQ(BlockValueOffset(dints, 7), 28u);
  ArrayBlock boolWords;
  boolWords.cipType = 0xD3;
  EXPECT_EQ(BlockValueOffset(boolWords, 70), 8u);
  EXPECT_EQ(BlockValueOffset(boolWords, 31), 0u);
  ArrayBlock unknown;
  unknown.cipType = 0xC8;
  EXPECT_EQ(BlockValueOffset(unknown, 1), std::nullopt);
}

TEST(ArrayBlocks, AGoneBlockIsNeverReached) {
  LogixArrayBlockTable table;
  const auto member = Join(table, u"Arr[3]");
  const auto other = Join(table, u"Arr[4]");
  const ArrayBlockHandle queued = member.block;  // a request waiting for the block
  table.Leave(member.block);
  EXPECT_TRUE(table.With(queued, [](ArrayBlock&) {})) << "one member is left";
  table.Leave(other.block);
  EXPECT_EQ(table.Count(), 0u);
  bool reached = false;
  EXPECT_FALSE(table.With(queued, [&](ArrayBlock&) { reached = true; }));
  const auto reused = Join(table, u"Other[0]");
  EXPECT_EQ(reused.block.slot, queued.slot) << "the slot is used again";
  EXPECT_FALSE(table.With(queued, [&](ArrayBlock&) { reached = true; })) << "but not for the old handle";
  EXPECT_FALSE(reached);
  table.Leave(queued);  // a stale handle changes nothing
  EXPECT_EQ(table.Count(), 1u);
}

}  // namespace
}  // namespace nx::cipnet
