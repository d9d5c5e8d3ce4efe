/*
 * Checks both sides of splitting a value that one message cannot hold: gathering a fragmented read
 * from its replies and planning the pieces of a write. FragmentedRead takes replies one at a time
 * and says whether to ask for more, stop or give up, with NextOffset as the place to continue.
 * PlanWriteFragments works out all its pieces at once.
 */
#include "drivers/protocols/enip/fragments.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace nx::enip {
namespace {

using test::Bytes;
using test::Hex;

// 0xD2 is the Read Tag Fragmented service 0x52 with the reply bit 0x80 set.
CipReply Reply(std::uint8_t status, const Bytes& data, std::uint8_t service = 0xD2) {
  CipReply reply;
  reply.service = service;
  reply.generalStatus = status;
  reply.data = data;
  return reply;
}

TEST(FragmentedRead, GathersThePiecesOnceTheLastCame) {
  FragmentedRead read(8);
  const Bytes first = Hex("C400 01000000");
  const Bytes last = Hex("C400 02000000");
  EXPECT_EQ(read.Add(Reply(kStatusPartialTransfer, first)), FragmentedRead::Step::More);
  // The offset counts value bytes only: the first reply has 6 bytes, 2 of them the type word.
  EXPECT_EQ(read.NextOffset(), 4u);
  EXPECT_EQ(read.Add(Reply(0, last)), FragmentedRead::Step::Done);
  EXPECT_EQ(Bytes(read.Bytes().begin(), read.Bytes().end()), Hex("01000000 02000000"));
  EXPECT_EQ(read.Type(), 0xC4);
}

// Only the step after the last reply is compared. A partial reply without value bytes must be
// refused because the offset would not advance, and the same request would be repeated without
// end. In the case limited to 4 bytes, the first reply fills the value and the second would make
// it 8.
TEST(FragmentedRead, RefusesPiecesThatCannotBelong) {
  const Bytes dint = Hex("C400 01000000");
  const Bytes real = Hex("CA00 01000000");
  const Bytes empty = Hex("C400");
  const struct {
    const char* name;
    std::size_t max;
    std::vector<CipReply> replies;
  } cases[] = {
      {"another type", 8, {Reply(kStatusPartialTransfer, dint), Reply(0, real)}},
      {"past the value", 4, {Reply(kStatusPartialTransfer, dint), Reply(0, dint)}},
      {"partial without a byte", 8, {Reply(kStatusPartialTransfer, empty)}},
      {"an error status", 8, {Reply(0x05, dint)}},
      {"another service", 8, {Reply(0, dint, 0xCC)}},
      {"no type", 8, {Reply(0, Hex("C4"))}},
  };
  for (const auto& c : cases) {
    FragmentedRead read(c.max);
    FragmentedRead::Step step = FragmentedRead::Step::More;
    for (const CipReply& reply : c.replies) step = read.Add(reply);
    EXPECT_EQ(step, FragmentedRead::Step::Bad) << c.name;
  }
}

// 454 - 30 leaves 424 bytes a piece, so 500 splits into 424 and 76. An exact multiple such as 848
// gets no empty third piece, an empty value still gets one piece, and no room at all gives an
// empty plan.
TEST(WriteFragments, AFiveHundredByteValueBehindAThirtyBytePath) {
  EXPECT_EQ(PlanWriteFragments(500, 454 - 30), (std::vector<WriteFragment>{{0, 424}, {424, 76}}));
  EXPECT_EQ(PlanWriteFragments(848, 424), (std::vector<WriteFragment>{{0, 424}, {424, 424}}));
  EXPECT_EQ(PlanWriteFragments(4, 424), (std::vector<WriteFragment>{{0, 4}}));
  EXPECT_EQ(PlanWriteFragments(0, 424), (std::vector<WriteFragment>{{0, 0}}));
  EXPECT_TRUE(PlanWriteFragments(10, 0).empty());
}

}  // namespace
}  // namespace nx::enip
