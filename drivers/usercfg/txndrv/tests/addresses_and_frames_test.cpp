// Tag addresses as paths into a device profile, and when a response frame is whole.
#include <gtest/gtest.h>

#include "drivers/usercfg/txndrv/frame_end.h"
#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txndrv {
namespace {

using namespace txn;
using Bytes = std::vector<BYTE>;

template <class Record>
Record* Named(const WCHAR* name) {
  auto* record = new Record;
  record->SetName(name);
  return record;
}

TEST(TagAddresses, PathsOfGroupsAndBlocksResolveAndBadOnesAreSyntaxErrors) {
  CTxnDeviceProfile profile;
  auto* group = Named<CTxnTagGroup>(u"Group1");
  auto* block = Named<CTxnTagBlock>(u"Block1");
  auto* inGroup = Named<CTxnTag>(u"Tag1");
  ASSERT_TRUE(block->AddTag(inGroup));
  ASSERT_TRUE(group->AddTagBlock(block));
  ASSERT_TRUE(profile.AddTagGroup(group));
  auto* topBlock = Named<CTxnTagBlock>(u"Block1");
  auto* atTop = Named<CTxnTag>(u"Tag1");
  ASSERT_TRUE(topBlock->AddTag(atTop));
  ASSERT_TRUE(profile.AddTagBlock(topBlock));

  struct Case {
    const WCHAR* text;
    bool parses;
    CTxnTag* resolves;
  };
  const std::u16string longest(31, u'x');
  const std::u16string tooLong(32, u'x');
  const Case cases[] = {
      {u"Group1.Block1.Tag1", true, inGroup},
      {u"group1.block1.TAG1", true, inGroup},
      {u"Block1.Tag1", true, atTop},
      {u"Group1.Tag1", true, nullptr},
      {u"Block1.Block1.Tag1", true, nullptr},  // a block holds no block
      {u"A.B.C.D", true, nullptr},
      {u"A.B.C.D.E", false, nullptr},
      {u"Group1..Tag1", false, nullptr},
      {u".Tag1", false, nullptr},
      {u"Tag1.", false, nullptr},
      {longest.c_str(), true, nullptr},
      {tooLong.c_str(), false, nullptr},
  };
  for (const Case& c : cases) {
    TxnTagAddress address;
    EXPECT_EQ(ParseTagAddress(c.text, address), c.parses) << std::string(c.text, c.text + 5);
    if (c.parses) {
      EXPECT_EQ(ResolveTag(profile, address), c.resolves);
    }
  }
  EXPECT_EQ(BlockOf(*inGroup), block);
  // The framework's read blocks are keyed by these numbers: one each, the profile's first.
  EXPECT_EQ(BlockNumber(profile, *topBlock), 1u);
  EXPECT_EQ(BlockNumber(profile, *block), 2u);
  CTxnTagBlock stranger;
  EXPECT_EQ(BlockNumber(profile, stranger), 0u);
}

TEST(TagAddresses, TheSystemTagIsKnownInAnyCaseAndSpacing) {
  for (const WCHAR* text : {u"_UnsolPcktRcvdOnTime", u"_unsolpcktrcvdontime", u" _Unsol Pckt Rcvd On Time "}) {
    TxnTagAddress address;
    ASSERT_TRUE(ParseTagAddress(text, address));
    EXPECT_EQ(address.systemTagId, kPacketOnTimeTagId);
    EXPECT_EQ(std::u16string(address.tagName), u"_UnsolPcktRcvdOnTime");
  }
  TxnTagAddress address;
  ASSERT_TRUE(ParseTagAddress(u"_UnsolPcktRcvd", address));
  EXPECT_EQ(address.systemTagId, 0);
}

FrameCheck Check(const TxnFrameEnd& end, const Bytes& bytes) {
  TxnValueConverter converter;
  return CheckFrame(end, bytes, converter);
}

TEST(FrameEnd, EachKindFindsTheEndOfItsFrame) {
  TxnFrameEnd known;
  known.expectedLength = 5;
  EXPECT_EQ(Check(known, Bytes(4)), FrameCheck::kIncomplete);
  EXPECT_EQ(Check(known, Bytes(5)), FrameCheck::kComplete);

  TxnFrameEnd stop;
  stop.kind = TxnFrameEnd::kStopCharacters;
  EXPECT_EQ(Check(stop, {}), FrameCheck::kComplete) << "no stop characters";
  stop.stop = {'\r', '\n'};
  stop.stopCount = 2;
  EXPECT_EQ(Check(stop, {'a', '\r'}), FrameCheck::kIncomplete);
  EXPECT_EQ(Check(stop, {'a', '\r', '\n'}), FrameCheck::kComplete);
  EXPECT_EQ(Check(stop, {'a', '\n', '\r'}), FrameCheck::kIncomplete);
  EXPECT_EQ(Check(stop, Bytes(8191, 'a')), FrameCheck::kIncomplete);
  EXPECT_EQ(Check(stop, Bytes(8192, 'a')), FrameCheck::kStopOverflow);

  TxnFrameEnd length;
  length.kind = TxnFrameEnd::kLengthField;
  length.lengthStart = 1;
  length.lengthFormat = CTxnDataFormat(0, 1);
  length.dataStart = 2;
  length.trailing = 1;
  EXPECT_EQ(Check(length, {0x02}), FrameCheck::kIncomplete) << "the field has not come";
  EXPECT_EQ(Check(length, {0x02, 4, 1, 2, 3, 4}), FrameCheck::kIncomplete);
  EXPECT_EQ(Check(length, {0x02, 4, 1, 2, 3, 4, 0xCC}), FrameCheck::kComplete) << "3 + L bytes";
  EXPECT_EQ(Check(length, Bytes(8192, 0xFF)), FrameCheck::kComplete) << "255 bytes and more";
  length.dataStart = 9000;
  EXPECT_EQ(Check(length, Bytes(8192, 0)), FrameCheck::kLengthOverflow);

  TxnFrameEnd odd;
  odd.kind = 7;
  EXPECT_EQ(Check(odd, {}), FrameCheck::kComplete);
}

TEST(FrameEnd, AReadResponseLoadsItsSettings) {
  CTxnReadResponseCmd step;
  step.frameType = 1;
  step.stopCharacters = Bytes(20, 'x');
  TxnFrameEnd end;
  ASSERT_TRUE(end.Load(step));
  EXPECT_EQ(end.stopCount, TxnFrameEnd::kMaxStopCharacters);
  step.frameType = 3;
  EXPECT_FALSE(end.Load(step));
}

}  // namespace
}  // namespace nx::txndrv
