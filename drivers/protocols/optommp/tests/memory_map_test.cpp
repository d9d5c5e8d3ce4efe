// Where items live in the memory map: a row per item group with its block, offset, read and
// write addresses, the masks' bit order, and a PID loop past the first group of twelve written
// where it is read.
#include "drivers/protocols/optommp/memory_map.h"

#include <gtest/gtest.h>

#include "drivers/protocols/optommp/items.h"

namespace nx::protocols::optommp {
namespace {

struct Case {
  const char* item;
  std::uint32_t point;
  std::uint32_t module;
  std::uint32_t blockBase;  // 0: read alone
  std::uint32_t blockSize;
  std::uint32_t offset;  // or the read address
  std::uint32_t write;   // the write address, or the on-address; 0: none
  std::uint32_t off;     // the off-address; 0: none
};

TEST(OptoMemoryMap, ItemsLiveWhereTheUnitKeepsThem) {
  // Rows past the first block show how a point splits into block and offset. GAIN has 64 bytes a
  // point and 16 points to a 1024-byte block, so point 17 is one point into the second block: base
  // 0xF0C00400, offset 64 + 16. PID_SCAN_COUNTER fits 12 loops of 80 bytes in 960, yet its next
  // block starts 0x400 on, while the blocks of LOSCALE_4096 follow each other directly, 960 apart.
  const Case cases[] = {
      {"STATE", 5, 0, 0xF0400000, 32, 0, 0xF0900140, 0xF0900144},
      {"ONLATCH", 5, 0, 0xF0400000, 32, 8, 0, 0},
      {"ACTIVECOUNTER", 1, 0, 0xF0400000, 32, 24, 0xF0900048, 0xF090004C},
      {"COUNTERDATA", 2, 0, 0xF0400100, 256, 8, 0, 0},
      {"EU", 3, 0, 0xF0600000, 256, 12, 0xF070000C, 0},
      {"MAX", 63, 0, 0xF0600300, 256, 252, 0, 0},
      {"COUNTERDATA_READCLEAR", 2, 0, 0, 0, 0xF0F00008, 0, 0},
      {"MAX_READCLEAR", 1, 0, 0, 0, 0xF0F80104, 0, 0},
      {"ALARM_LO_SETPOINT", 9, 0, 0xF1100400, 1024, 128 + 72, 0xF1100000 + 128 * 9 + 72, 0},
      {"ALARM_HI_STATE", 0, 0, 0xF1100000, 1024, 32, 0, 0},
      {"GAIN", 17, 0, 0xF0C00400, 1024, 64 + 16, 0xF0C00000 + 64 * 17 + 16, 0},
      {"SP_INTEGER", 300, 0, 0xF0D81400, 1024, 4 * 44, 0xF0D81000 + 1200, 0},
      {"SP_STRING", 9, 0, 0xF0D83000 + 1170, 130, 0, 0xF0D83000 + 1170, 0},
      {"SP_FLOAT_EXT", 1024, 0, 0xF0DC0000, 1024, 0, 0xF0DC0000, 0},
      {"PID_CV_OUT", 9, 0, 0xF2100400, 1024, 128 + 12, 0xF2100000 + 128 * 9 + 12, 0},
      {"PID_SCAN_COUNTER", 20, 0, 0xF2000400, 960, 80 * 8 + 40, 0xF2000400 + 80 * 8 + 40, 0},
      {"PID_CV_ERROR", 3, 0, 0xF2000000, 960, 240, 0, 0},
      {"HDD_STATE", 9, 2, 0xF1808000, 1024, 128, 0xF180C080, 0},
      {"HDD_BANK_OFFLATCH", 0, 3, 0xF1808000, 1024, 192 + 16, 0, 0},
      {"HDD_OFFLATCH_CLEAR", 4, 1, 0, 0, 0, 0xF180A028, 0},
      {"HDD_COUNTER", 7, 5, 0xF1809400, 1024, 4 * (7 + 64), 0, 0},
      {"HDD_COUNTER_READCLEAR", 7, 5, 0, 0, 0xF180B000 + 1280 + 28, 0, 0},
      {"COUNTS_4096", 17, 0, 0xF0260400, 1024, 64 + 4, 0xF02A0000 + 64 * 17 + 4, 0},
      {"MIN_READCLEAR_4096", 2, 0, 0, 0, 0xF01D4018, 0, 0},
      {"LOSCALE_4096", 7, 0, 0xF0100000 + 960, 960, 192 * 2 + 24, 0xF0100000 + 192 * 7 + 24, 0},
  };
  for (const Case& c : cases) {
    const auto itemCode = FindItem(c.item);
    // Asserted rather than expected, because the code is dereferenced on the next line.
    ASSERT_TRUE(itemCode) << c.item;
    const ItemPlace place = PlaceOf(*itemCode, c.point, c.module);
    if (c.blockBase != 0) {
      ASSERT_TRUE(place.block) << c.item;
      EXPECT_EQ(place.block->base, c.blockBase) << c.item;
      EXPECT_EQ(place.block->size, c.blockSize) << c.item;
      EXPECT_EQ(place.block->offset, c.offset) << c.item;
      // The offset alone could be right while the value's last byte lies outside the block, so the
      // end is checked as well.
      EXPECT_LE(place.block->offset + place.valueBytes, place.block->size) << c.item;
    } else {
      EXPECT_FALSE(place.block) << c.item;
      EXPECT_EQ(place.readAddress, c.offset) << c.item;
    }
    // A row has one write column: the on-address is taken when there is one, else the plain write
    // address, else 0 to match a row without writes.
    const std::uint32_t write = place.onAddress ? *place.onAddress : place.writeAddress.value_or(0);
    EXPECT_EQ(write, c.write) << c.item;
    EXPECT_EQ(place.offAddress.value_or(0), c.off) << c.item;
  }
}

// Walks the item table by code with inclusive bounds, so an item whose highest module is 0 is
// still checked once for each point. It finds layouts that run over a block's end at points the
// table above does not list.
TEST(OptoMemoryMap, EveryItemOfEveryPointFitsItsBlock) {
  for (int itemCode = 0; itemCode <= code::kLast; ++itemCode) {
    const MmioItem& item = ItemAt(itemCode);
    for (std::uint32_t module = 0; module <= item.highestModule; ++module) {
      for (std::uint32_t point = item.lowestPoint; point <= item.highestPoint; ++point) {
        const ItemPlace place = PlaceOf(itemCode, point, module);
        if (place.block) {
          ASSERT_LE(place.block->offset + place.valueBytes, place.block->size) << item.name << " " << point;
          ASSERT_LE(place.block->size, 1040u) << item.name;
        }
        // A read-only item must have neither kind of write address; any other item needs at least
        // one of them, or its writes would have nowhere to go.
        if (item.access == ItemAccess::ReadOnly) {
          ASSERT_FALSE(place.writeAddress || place.onAddress) << item.name;
        } else {
          ASSERT_TRUE(place.writeAddress || place.onAddress) << item.name;
        }
      }
    }
  }
}

// Point 9 of an 8-byte mask is bit 1 of the second byte from the end, byte 6; point 63 reaches the
// top bit of byte 0.
TEST(OptoMemoryMap, PointMasksCountFromTheLastByte) {
  EXPECT_EQ(MaskBitOf(0, 8).byte, 7u);
  EXPECT_EQ(MaskBitOf(9, 8).byte, 6u);
  EXPECT_EQ(MaskBitOf(9, 8).bit, 1);
  EXPECT_EQ(MaskBitOf(63, 8).byte, 0u);
  EXPECT_EQ(MaskBitOf(63, 8).bit, 7);
}

// "EU_" shows that a longer name does not match by its prefix, and "eu" that case is not folded.
// The check of kLast also pins the end of the range that the sweep over the items relies on.
TEST(OptoMemoryMap, NamesAreFoundInUpperCaseOnly) {
  EXPECT_EQ(FindItem("EU"), code::kEu);
  EXPECT_EQ(FindItem("LOSCALE_4096"), code::kLast);
  EXPECT_FALSE(FindItem("eu"));
  EXPECT_FALSE(FindItem("EU_"));
}

}  // namespace
}  // namespace nx::protocols::optommp
