/*
 * Checks how a tag's CIP type governs its value, both when an eight-byte slot is decoded into the
 * tag and when raw reply elements are spread over slots. The type is set through SetTagCipType
 * first, and failures show as flags in the tag's area.
 */
#include "drivers/ab_pccc/cipnet/tags/tag_values.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/tests/logix_tag_fixture.h"

namespace nx::cipnet {
namespace {

class TagValues : public LogixTagFixture {};

TEST_F(TagValues, DecodedFromTheSlotByTheCipType) {
  CScanTag* tag = Attach(u"Counter");
  ASSERT_NE(tag, nullptr);
  // Little-endian 0x00011170 is 70000, too large for 16 bits, so a decoder that read only two
  // bytes would be caught.
  const BYTE slot[8] = {0x70, 0x11, 0x01, 0x00};
  SetTagCipType(*tag, 0xC4);
  EXPECT_TRUE(DecodeByCipType(*tag, slot));
  EXPECT_EQ(tag->value.GetDWord(), 70000u);

  // No decoder for the type: the tag fails and keeps its value.
  SetTagCipType(*tag, 0xC8);
  EXPECT_FALSE(DecodeByCipType(*tag, slot));
  EXPECT_TRUE(AreaOf(*tag).Has(kTagIllegalType));
  EXPECT_EQ(tag->value.GetDWord(), 70000u);

  CScanTag* noSlot = Attach(u"Other");
  ASSERT_NE(noSlot, nullptr);
  SetTagCipType(*noSlot, 0xC4);
  // A missing slot sets its own flag, apart from the one for an illegal type.
  EXPECT_FALSE(DecodeByCipType(*noSlot, nullptr));
  EXPECT_TRUE(AreaOf(*noSlot).Has(kTagBadMemory));
  EXPECT_FALSE(AreaOf(*noSlot).Has(kTagIllegalType));
  ReportBadTagMemory(*noSlot);
  EXPECT_FALSE(AreaOf(*noSlot).Has(kTagBadMemory)) << "reported once, then cleared";
  EXPECT_TRUE(AreaOf(*noSlot).Has(kTagErrorLogged));

  // A REAL the Word tag refuses nothing of, and a DWORD a Long tag refuses.
  CScanTag* word = Attach(u"Speed", DATATYPE_WORD);
  ASSERT_NE(word, nullptr);
  SetTagCipType(*word, 0xCA);
  // These bytes are the REAL -1.5. It is cut to -1, whose low 16 bits read as 65535.
  const BYTE minusOneAndHalf[8] = {0x00, 0x00, 0xC0, 0xBF};
  EXPECT_TRUE(DecodeByCipType(*word, minusOneAndHalf));
  EXPECT_EQ(word->value.GetDWord(), 65535u);
  SetTagCipType(*word, 0xD3);
  EXPECT_FALSE(DecodeByCipType(*word, minusOneAndHalf));
}

TEST_F(TagValues, BlockMembersShareTheirBlocksType) {
  CScanTag* a = Attach(u"Arr[1]");
  CScanTag* b = Attach(u"Arr[2]");
  ASSERT_TRUE(a && b);
  // Set through one member and read through the other.
  SetTagCipType(*a, 0xC3);
  EXPECT_EQ(GetTagCipType(*b), 0xC3);
  EXPECT_EQ(AreaOf(*b).cipType, 0) << "kept by the block, not the member";
}

TEST_F(TagValues, RawReplyElementsGoOneToASlot) {
  CScanTag* array = Attach(u"Arr{3}", DATATYPE_SHORT);
  ASSERT_NE(array, nullptr);
  array->dataSize = 24;  // three slots
  BYTE slots[24] = {};
  const std::uint8_t ints[] = {1, 0, 2, 0, 3, 0, 4, 0};
  // The source steps by two bytes and the target by eight, so 1, 2 and 3 land at 0, 8 and 16; the
  // fourth element has no slot.
  EXPECT_TRUE(StoreRawByCipType(*array, slots, ints, 0xC3));
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(slots[8], 2);
  EXPECT_EQ(slots[16], 3);
  EXPECT_TRUE(StoreRawByCipType(*array, slots, ints, 0xC8)) << "an unknown width stores nothing";
  EXPECT_FALSE(StoreRawByCipType(*array, nullptr, ints, 0xC3));
}

}  // namespace
}  // namespace nx::cipnet
