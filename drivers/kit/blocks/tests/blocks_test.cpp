#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_packing.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

using namespace nx::kit;

TEST(BlockPlacement, KeysFromDeviceAreaAndAlignedStart) {
  EXPECT_EQ(AlignedStart(250, 125), 250u);
  EXPECT_EQ(AlignedStart(249, 125), 125u);
  EXPECT_EQ(AlignedStart(7, 0), 7u);
  EXPECT_EQ(BlockKey(3, 4, 250), (3u * 8 + 4) * 65536 + 250);
  EXPECT_EQ(BlockKey(3, 17, 250, 256), (3u * 256 + 17) * 65536 + 250);
  // More areas than a 16-bit half holds take bits of the start.
  EXPECT_EQ(BlockKey(3, 1000, 4095, 1024, 12), (3u * 1024 + 1000) * 4096 + 4095);
  EXPECT_NE(BlockKey(1, 0, 0, 1024, 12), BlockKey(0, 1023, 0, 1024, 12));
  // Devices and areas never share a key.
  EXPECT_NE(BlockKey(1, 0, 0), BlockKey(0, 7, 0));
}

TEST(BlockPlacement, WideKeysCarryTheDeviceAboveTheWholeNumber) {
  constexpr std::uint64_t kProperty = (std::uint64_t{0x3FF} << 44) | (std::uint64_t{0x3FFFFF} << 22) | 0x3FFFFF;
  const WideBlockKey widest = DeviceBlockKey(99, kProperty, 54);
  EXPECT_EQ(widest.key1, 0xFFFFFFFFu);
  EXPECT_EQ(widest.key2, (99u << 22) | 0x3FFFFFu);
  const WideBlockKey identifier = DeviceBlockKey(7, 0xFFFFFFFFu, 32);
  EXPECT_EQ(identifier.key1, 0xFFFFFFFFu);
  EXPECT_EQ(identifier.key2, 7u);
  // One number of two devices, and two numbers of one device, never share a key.
  const auto same = [](const WideBlockKey& a, const WideBlockKey& b) { return a.key1 == b.key1 && a.key2 == b.key2; };
  EXPECT_FALSE(same(DeviceBlockKey(0, kProperty, 54), DeviceBlockKey(1, kProperty, 54)));
  EXPECT_FALSE(same(DeviceBlockKey(1, 5, 32), DeviceBlockKey(1, 6, 32)));
  EXPECT_FALSE(same(DeviceBlockKey(1, std::uint64_t{1} << 32, 54), DeviceBlockKey(1, 0, 54)));
  // A block counted by its number: the device and the area in the first word.
  const WideBlockKey numbered = AreaBlockKey(3, 17, 70000, 256);
  EXPECT_EQ(numbered.key1, 3u * 256 + 17);
  EXPECT_EQ(numbered.key2, 70000u);
  EXPECT_FALSE(same(AreaBlockKey(1, 0, 9), AreaBlockKey(0, 1, 9)));
  EXPECT_FALSE(same(AreaBlockKey(1, 0, 9), AreaBlockKey(1, 0, 10)));
}

TEST(BlockPlacement, PlacesRegistersAndBitsAndChecksTheCrossing) {
  const BlockArea holding{.keyArea = 4, .blockSize = 100, .unitBytes = 2};
  const BlockSpot spot = PlaceInArea(2, holding, 198);
  EXPECT_EQ(spot.blockStart, 100u);
  EXPECT_EQ(spot.key, BlockKey(2, 4, 100));
  EXPECT_EQ(spot.offset, 196);
  EXPECT_EQ(spot.blockUnits, 200u);

  CScanTag record;
  SetBlockFields(record, spot, holding, 4, true);
  EXPECT_TRUE(record.flags.blockable);
  EXPECT_FALSE(record.flags.bitAddressed);
  EXPECT_EQ(record.blockKey1, spot.key);
  EXPECT_EQ(record.offset, 196);
  EXPECT_FALSE(ReadsFromDevice(record)) << "served from its block";
  SetBlockFields(record, PlaceInArea(2, holding, 199), holding, 4, true);
  EXPECT_FALSE(record.flags.blockable) << "a long at the last register crosses the block's end";
  EXPECT_TRUE(ReadsFromDevice(record)) << "read on its own";
  SetBlockFields(record, spot, holding, 2, false);
  EXPECT_FALSE(record.flags.blockable);

  // 1024 devices of 256 areas each, whose starts fit 10 bits: the key keeps every device apart.
  const BlockArea records{
      .keyArea = 0x13, .blockSize = 560, .unitBytes = 12, .areasPerDevice = 256, .keyStartBits = 10};
  const BlockSpot record12 = PlaceInArea(1023, records, 11);
  EXPECT_EQ(record12.key, ((1023u << 8 | 0x13u) << 10));
  EXPECT_EQ(record12.offset, 132);
  EXPECT_EQ(record12.blockUnits, 6720u);
  EXPECT_NE(PlaceInArea(767, records, 11).key, record12.key);

  const BlockArea coils{.keyArea = 0, .blockSize = 800, .bitAddressed = true};
  const BlockSpot bit = PlaceInArea(2, coils, 1603);
  EXPECT_EQ(bit.blockStart, 1600u);
  EXPECT_EQ(bit.offset, 3);
  EXPECT_EQ(bit.blockUnits, 800u);
  SetBlockFields(record, bit, coils, 1, true);
  EXPECT_TRUE(record.flags.bitAddressed);
  EXPECT_TRUE(record.flags.blockable);
  EXPECT_EQ(record.dataSize, 1);

  SetOwnRead(record, 8);
  EXPECT_EQ(record.blockKey1, 0u);
  EXPECT_EQ(record.offset, 0);
  EXPECT_EQ(record.dataSize, 8);
  EXPECT_FALSE(record.flags.blockable);
  EXPECT_TRUE(ReadsFromDevice(record));

  CScanTag block;
  block.flags.blockable = true;
  block.flags.blockRecord = true;
  EXPECT_TRUE(ReadsFromDevice(block));
  CScanTag array;
  array.flags.blockable = true;
  array.flags.isArray = true;
  EXPECT_TRUE(ReadsFromDevice(array));
}

TEST(BlockPlacement, ReadSpansOfBlocksAndOwnReads) {
  struct Case {
    const char* name;
    bool block;
    int offset;
    int dataSize;
    bool bits;
    std::uint32_t unitBytes;
    ReadSpan want;
  };
  const Case cases[] = {
      {"registers of a block", true, 4, 20, false, 2, {.start = 0x42, .count = 10, .dataBytes = 20}},
      {"an odd byte count rounds up", true, 0, 3, false, 2, {.start = 0x40, .count = 2, .dataBytes = 4}},
      {"bits of a block", true, 3, 9, true, 2, {.start = 0x43, .count = 9, .dataBytes = 2}},
      {"four-byte units", true, 8, 8, false, 4, {.start = 0x42, .count = 2, .dataBytes = 8}},
      {"a tag on its own", false, 0, 4, false, 2, {.start = 0x1234, .count = 2, .dataBytes = 4}},
      {"a coil on its own", false, 0, 1, true, 2, {.start = 0x1234, .count = 1, .dataBytes = 1}},
  };
  for (const Case& c : cases) {
    CScanTag record;
    record.flags.blockRecord = c.block;
    record.blockKey1 = c.block ? 0x00120040 : 0;
    record.offset = c.offset;
    record.dataSize = c.dataSize;
    const ReadSpan span = ReadSpanOf(record, 0x1234, c.bits, c.unitBytes);
    EXPECT_EQ(span.start, c.want.start) << c.name;
    EXPECT_EQ(span.count, c.want.count) << c.name;
    EXPECT_EQ(span.dataBytes, c.want.dataBytes) << c.name;
  }
}

TEST(RequestPacking, KeepsEachRequestWithinItsBudget) {
  struct Case {
    std::vector<std::size_t> items;
    PackBudget budget;
    std::vector<std::size_t> requests;
  };
  const Case cases[] = {
      {{}, {.maxItems = 4, .maxBytes = 100}, {}},
      {{10, 10, 10, 10, 10}, {.maxItems = 2, .maxBytes = 100}, {2, 2, 1}},
      {{40, 40, 40, 10}, {.maxItems = 10, .maxBytes = 100}, {2, 2}},
      {{150, 10, 10}, {.maxItems = 10, .maxBytes = 100}, {1, 2}},
      {{10, 150, 10}, {.maxItems = 10, .maxBytes = 100}, {1, 1, 1}},
      {{50, 50, 1}, {.maxItems = 10, .maxBytes = 100}, {2, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(PackRequests(c.items, c.budget), c.requests);

  RequestPacker packer({.maxItems = 3, .maxBytes = 12});
  EXPECT_TRUE(packer.Add(4));
  EXPECT_TRUE(packer.Add(8));
  EXPECT_FALSE(packer.Add(1));
  EXPECT_EQ(packer.Items(), 2u);
  EXPECT_EQ(packer.Bytes(), 12u);
  packer.Reset();
  EXPECT_TRUE(packer.Add(20));

  // Replies with a limit of their own: a small request whose reply is full goes to the next.
  RequestPacker replies({.maxItems = 20, .maxBytes = 226, .maxReplyBytes = 226});
  EXPECT_TRUE(replies.Add(12, 200));
  EXPECT_FALSE(replies.Add(12, 30));
  EXPECT_TRUE(replies.Add(12, 26));
  EXPECT_EQ(replies.ReplyBytes(), 226u);
  replies.Reset();
  EXPECT_TRUE(replies.Add(12, 227)) << "an empty request takes any item";
  EXPECT_FALSE(replies.Add(12, 1));
}

TEST(BitWrite, SetsOrClearsTheMaskedBits) {
  struct Case {
    std::uint16_t word;
    std::uint64_t mask;
    bool on;
    std::uint16_t written;
  };
  const Case cases[] = {
      {0x0000, 0x0001, true, 0x0001},  {0xFFFF, 0x8000, false, 0x7FFF}, {0x1234, 0x0004, true, 0x1234 | 0x0004},
      {0x1234, 0x0010, false, 0x1224}, {0x00F0, 0x0110, true, 0x01F0},  {0x1234, 0, true, 0x1234},
  };
  for (const Case& c : cases) EXPECT_EQ(WithBit(c.word, c.mask, c.on), c.written) << c.word << " " << c.mask;
  EXPECT_EQ(WithBit(std::uint8_t{0x80}, 0x80, false), 0);
  EXPECT_EQ(WithBit(std::uint32_t{0}, 0x80000000u, true), 0x80000000u);
}

TEST(BitWrite, TakesTheWordFromValidBlockDataElseReadsFirst) {
  const std::array<std::uint8_t, 4> block{0x12, 0x34, 0x56, 0x78};
  struct Case {
    bool lastReadGood;
    bool isArray;
    const void* data;
    bool fromBlock;
  };
  const Case cases[] = {
      {true, false, block.data(), true},
      {false, false, block.data(), false},  // the block's last read failed: its data is stale
      {true, false, nullptr, false},        // no block data
      {true, true, block.data(), false},    // an array's data is its own value
  };
  for (const Case& c : cases) {
    CScanTag record;
    record.flags.lastReadGood = c.lastReadGood;
    record.flags.isArray = c.isArray;
    const auto word = ValidBlockWord(record, c.data, 2);
    ASSERT_EQ(word.has_value(), c.fromBlock);
    if (word) {
      EXPECT_EQ(word->data(), block.data());
      EXPECT_EQ(word->size(), 2u);
    }
  }
}

}  // namespace
