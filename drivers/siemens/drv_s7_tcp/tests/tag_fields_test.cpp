/*
 * Parses S7 address texts, places them in scan tag records and checks the keys, offsets and flags
 * that decide which tags are read together. Tags with equal block keys can share a request; those
 * not blockable are read alone.
 */
#include "drivers/siemens/drv_s7_tcp/tag_fields.h"

#include <gtest/gtest.h>

#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s7tcp {
namespace {

constexpr int kDevice = 3;

// Runs parser and PlaceTag in the driver's order. A text that fails to parse fails the test but
// still returns a record.
CScanTag Placed(std::u16string_view text, int model = kS7300, std::uint32_t blockSize = 32) {
  S7Address address;
  EXPECT_EQ(ParseS7Address(text, model, blockSize, DATATYPE_DEFAULT, -1, address), kAddressValid);
  CScanTag record;
  PlaceTag(record, address, kDevice);
  return record;
}

TEST(S7TagFields, TagsShareTheBlockOfTheirDeviceClassAndStart) {
  const CScanTag word = Placed(u"DB5,DBW70");
  EXPECT_TRUE(word.flags.blockable);
  // Byte 70 lies in the block of bytes 64 to 95, so the key's low half is 64 and the offset 70 -
  // 64 = 6.
  EXPECT_EQ(word.blockKey1, (static_cast<DWORD>(kDevice * 64 + 14) << 16) | 64u) << "block 2 of 32 bytes";
  EXPECT_EQ(word.blockKey2, 5u);
  EXPECT_EQ(word.offset, 6);
  EXPECT_EQ(word.dataSize, 2);
  EXPECT_EQ(word.addressType, kS7300);
  EXPECT_EQ(TagFields<S7TagInfo>(word).dataBlock, 5u);

  EXPECT_EQ(Placed(u"DB1,DR0").offset, 1) << "the right byte of data word 0";
  EXPECT_EQ(Placed(u"M0.3").flags.blockable, true);
  EXPECT_EQ(TagFields<S7TagInfo>(Placed(u"M0.3")).flags & S7TagInfo::kBareBit, S7TagInfo::kBareBit);
  EXPECT_EQ(Placed(u"M0.3").bitMask, 0x08u);
}

TEST(S7TagFields, ArraysStringsAndValuesBeyondTheirBlockAreReadAlone) {
  const CScanTag reals = Placed(u"DB1,REAL0[2][3]");
  EXPECT_FALSE(reals.flags.blockable);
  EXPECT_TRUE(reals.flags.isArray);
  EXPECT_EQ(reals.arrayRows, 2);
  EXPECT_EQ(reals.arrayColumns, 3);
  // Two rows of three 4-byte reals.
  EXPECT_EQ(reals.dataSize, 24);
  EXPECT_FALSE(Placed(u"DB1,STRING0.10").flags.blockable);
  EXPECT_FALSE(Placed(u"DB1,DBD30").flags.blockable) << "bytes 30 to 33 cross the block's end";
  EXPECT_FALSE(Placed(u"T40000").flags.blockable) << "a block start beyond the key's 16 bits";
  EXPECT_EQ(Placed(u"T40000").blockKey1, 0u);
}

}  // namespace
}  // namespace nx::s7tcp
