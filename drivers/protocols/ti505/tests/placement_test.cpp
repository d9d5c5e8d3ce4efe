/*
 * Checks where an element number lands, as page, page id and absolute address, and which codes and
 * block sizes an area has. The rows sit at page borders, where a rounding slip would show.
 */
#include "drivers/protocols/ti505/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::ti505 {
namespace {

TEST(Ti505Placement, AddressesPagesAndIds) {
  struct Case {
    Area area;
    std::uint32_t number;
    std::uint32_t page;
    std::uint16_t pageId;
    std::uint16_t absolute;
  };
  // V 1025 is the first element after 1024, so page (1025 - 1) / 1024 = 1 and address 0. C pages
  // hold 512, so 513 already opens page 1. Drum 300 lies on page 299 / 127 = 2, but its address
  // keeps the full number plus 32768.
  const std::vector<Case> cases{
      {Area::V, 1, 0, 0, 0},
      {Area::V, 1024, 0, 0, 1023},
      {Area::V, 1025, 1, 0x7801, 0},
      {Area::K, 1, 0, 0, 2048},
      {Area::STW, 3, 0, 0, 8195},
      {Area::WX, 1025, 1, 0x7801, 24577},
      {Area::WY, 2, 0, 0, 28674},
      {Area::X, 1, 0, 0, 16385},
      {Area::Y, 2049, 2, 0x7002, 24577},
      {Area::C, 513, 1, 0x7001, 1},
      {Area::DCP, 127, 0, 0, 127},
      {Area::DCP, 128, 1, 1, 128 + 32768},
      {Area::DTB, 300, 2, 2, 300 + 32768},
      {Area::TCC, 65535, 0, 0, 65535},
  };
  for (const Case& c : cases) {
    const Placement p = Place(c.area, c.number);
    EXPECT_EQ(p.page, c.page) << static_cast<int>(c.area) << " " << c.number;
    EXPECT_EQ(p.pageId, c.pageId) << static_cast<int>(c.area) << " " << c.number;
    EXPECT_EQ(p.absolute, c.absolute) << static_cast<int>(c.area) << " " << c.number;
  }
}

TEST(Ti505Placement, CodesAndBlockSizes) {
  EXPECT_EQ(CodesOf(Area::V).readCode, 1);
  EXPECT_EQ(CodesOf(Area::WY).writeCode, 4);
  EXPECT_EQ(CodesOf(Area::DCC).writeCode, 0);
  EXPECT_EQ(CodesOf(Area::DSC).subOffset, 2);
  EXPECT_EQ(CodesOf(Area::TCC).writeCode, 13);
  EXPECT_EQ(CodesOf(Area::TCP).writeCode, 14);
  EXPECT_EQ(CodesOf(Area::C).family, 14);
  EXPECT_EQ(BlockElements(Area::V, Framing::Nitp, false), 14u);
  // An extended page lowers the block from 14 words to 6.
  EXPECT_EQ(BlockElements(Area::V, Framing::Nitp, true), 6u);
  EXPECT_EQ(BlockElements(Area::DTB, Framing::TransparentByte, false), 30u);
  EXPECT_EQ(BlockElements(Area::X, Framing::Nitp, true), 7u);
  EXPECT_EQ(BlockElements(Area::DCP, Framing::TransparentByte, false), 0u);
}

}  // namespace
}  // namespace nx::ti505
