#include "drivers/ab_pccc/cipnet/tags/block_requests.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/ab_pccc/cipnet/tags/tag_values.h"
#include "drivers/ab_pccc/cipnet/tests/logix_tag_fixture.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

class BlockRequests : public LogixTagFixture {};

TEST_F(BlockRequests, ElementsJoinTheBlocksOfTheirArray) {
  const CScanTag* first = Attach(u"Arr[0]");
  const CScanTag* last = Attach(u"Arr[119]");
  const CScanTag* next = Attach(u"Arr[120]");
  const CScanTag* single = Attach(u"Arr");
  ASSERT_TRUE(first && last && next && single);
  EXPECT_TRUE(first->flags.blockable);
  EXPECT_EQ(AreaOf(*first).block, AreaOf(*last).block);
  EXPECT_EQ(first->blockKey1, last->blockKey1);
  EXPECT_EQ(last->offset, 8 * 119);
  EXPECT_EQ(first->dataSize, 8);
  EXPECT_NE(AreaOf(*next).block, AreaOf(*first).block);
  EXPECT_NE(next->blockKey1, first->blockKey1);
  EXPECT_EQ(next->offset, 0);
  EXPECT_FALSE(single->flags.blockable);
  EXPECT_FALSE(AreaOf(*single).block);
  EXPECT_EQ(TagRegistry().BlockCount(&device_), 2u);

  // Another device has blocks of its own for the same array.
  driver_test::FakeDevice& other = channel_.AddDevice(u"Device2", u"CompactLogix 5300", 2);
  const CScanTag* elsewhere = Attach(u"Arr[0]", DATATYPE_LONG, &other);
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_NE(elsewhere->blockKey1, first->blockKey1);
}

TEST_F(BlockRequests, BlockReadsStartAtTheBlock) {
  const CScanTag* member = Attach(u"Arr[245]");
  const CScanTag* bools = Attach(u"Bools[37]", DATATYPE_BOOLEAN);
  const CScanTag* firstWord = Attach(u"Bools[5]", DATATYPE_BOOLEAN);
  ASSERT_TRUE(member && bools && firstWord);
  const std::optional<BlockRead> read = BlockReadOf(BlockRequestOf(*member, 6));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->path, (Bytes{0x91, 3, 'A', 'r', 'r', 0, 0x29, 0x00, 0xF0, 0x00}));
  EXPECT_EQ(read->firstElement, 240u);
  EXPECT_EQ(read->elementCount, 6u);

  // Bits of a BOOL array: one block slot per 32-bit word, counted in bits.
  EXPECT_EQ(AreaOf(*bools).block, AreaOf(*firstWord).block);
  CScanTag words = BlockRequestOf(*bools, 2);
  const std::optional<BlockRead> bits = BlockReadOf(words);
  ASSERT_TRUE(bits);
  EXPECT_EQ(bits->path, (Bytes{0x91, 5, 'B', 'o', 'o', 'l', 's', 0})) << "word 0 needs no element segment";
  EXPECT_EQ(bits->firstElement, 0u);
  EXPECT_EQ(bits->elementCount, 64u);
}

struct RecordedFailure {
  static inline std::vector<CScanTag*> failed;
  static void ReadFailed(CScanTag* record, bool, bool) { failed.push_back(record); }
};

struct NoCompanions final : CompanionQueue {
  void QueueLengthWrite(CScanTag&) override { ADD_FAILURE(); }
  void QueueLengthRead(CScanTag&) override { ADD_FAILURE(); }
};

TEST_F(BlockRequests, ABlockGoneWhileItsRequestWaitsFailsTheRequest) {
  CScanTag* a = Attach(u"Arr[3]");
  CScanTag* b = Attach(u"Arr[4]");
  ASSERT_TRUE(a && b);
  SetTagCipType(*a, 0xC4);
  CScanTag queued = BlockRequestOf(*a, 2);
  EXPECT_EQ(GetTagCipType(queued), 0xC4) << "the request sees its block's type";

  ReleaseLogixTag(*a);
  ReleaseLogixTag(*b);
  EXPECT_EQ(TagRegistry().BlockCount(&device_), 0u);
  // A new block of the same device takes the place of the old one.
  ASSERT_NE(Attach(u"Other[0]"), nullptr);

  EXPECT_FALSE(BlockReadOf(queued));
  SetTagCipType(queued, 0xC3);
  EXPECT_EQ(GetTagCipType(queued), 0) << "nothing of the old block, nor of the new one";
  TagReports reports;
  reports.readFailed = &RecordedFailure::ReadFailed;
  NoCompanions companions;
  TagCompletion completion(reports, companions);
  RecordedFailure::failed.clear();
  EXPECT_FALSE(StartBlockRead(queued, completion));
  EXPECT_EQ(RecordedFailure::failed, std::vector<CScanTag*>{&queued});
  ReleaseLogixTag(queued);  // a block record's copy owns nothing: its handles find nothing
}

TEST(ElementAddress, LastSubscriptBecomesTheIndex) {
  const struct {
    const char16_t* address;
    std::uint32_t index;
    bool useIndex;
    const char16_t* want;
  } cases[] = {
      {u"ARR[245]", 240, true, u"ARR[240]"},
      {u"ARR[1,5]", 120, true, u"ARR[1,120]"},
      {u"ARR[1,2,3]", 7, true, u"ARR[1,2,7]"},
      {u"ARR[3].5", 0, true, u"ARR[0]"},
      {u"ARR[3].[5]", 9, true, u"ARR[9]"},
      {u"ARR[3][5]", 9, true, u"ARR[9]"},
      {u"ARR[245]", 240, false, u"ARR[0]"},
      {u"S.ARR[2]", 1, true, u"S.ARR[1]"},
      {u"PLAIN", 3, true, u""},
      {u"DINT.[5]", 3, true, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ElementAddress(c.address, c.index, c.useIndex), c.want) << "case " << &c - cases;
}

}  // namespace
}  // namespace nx::cipnet
