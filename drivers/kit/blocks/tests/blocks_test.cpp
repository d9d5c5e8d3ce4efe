#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_packing.h"
#include "drivers/vallib_3/scan_tag.h"

namespace {

using namespace nx::kit;

TEST(BlockPlacement, KeysFromDeviceAreaAndAlignedStart) {
  EXPECT_EQ(AlignedStart(250, 125), 250u);
  EXPECT_EQ(AlignedStart(249, 125), 125u);
  EXPECT_EQ(AlignedStart(7, 0), 7u);
  EXPECT_EQ(BlockKey(3, 4, 250), (3u * 8 + 4) * 65536 + 250);
  EXPECT_EQ(BlockKey(3, 17, 250, 256), (3u * 256 + 17) * 65536 + 250);
  // Devices and areas never share a key.
  EXPECT_NE(BlockKey(1, 0, 0), BlockKey(0, 7, 0));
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
  SetBlockFields(record, PlaceInArea(2, holding, 199), holding, 4, true);
  EXPECT_FALSE(record.flags.blockable) << "a long at the last register crosses the block's end";
  SetBlockFields(record, spot, holding, 2, false);
  EXPECT_FALSE(record.flags.blockable);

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
}

}  // namespace
