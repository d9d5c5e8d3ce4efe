// The points of multi-point frames: how many fit, which members share a word, and where each
// word of the response goes.
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/multi_point.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::toyopuc::eth {
namespace {

// How many of `members` words of two bytes from byte address 0x2000 on each frame takes.
std::vector<std::size_t> FramesOfWords(std::size_t members, bool programs) {
  std::vector<std::size_t> frames;
  std::size_t placed = 0;
  while (placed < members) {
    MultiPointFrame frame(programs);
    std::size_t taken = 0;
    while (placed + taken < members &&
           frame.Place(static_cast<std::uint16_t>(0x2000 + 2 * (placed + taken)), programs ? 1 : 0, 2,
                       static_cast<std::uint32_t>(2 * (placed + taken)))) {
      ++taken;
    }
    frames.push_back(taken);
    placed += taken;
  }
  return frames;
}

TEST(ToyopucMultiPoint, FramesHold128PointsOr64WithProgramNumbers) {
  EXPECT_EQ(FramesOfWords(200, false), (std::vector<std::size_t>{128, 72}));
  EXPECT_EQ(FramesOfWords(200, true), (std::vector<std::size_t>{64, 64, 64, 8}));
  // Two points a double word: 64 of them fill a frame, the 65th waits.
  MultiPointFrame frame(false);
  for (std::uint16_t i = 0; i < 64; ++i) EXPECT_TRUE(frame.Place(4 * i, 0, 4, 4u * i));
  EXPECT_FALSE(frame.Place(0x1000, 0, 4, 0x1000));
  EXPECT_TRUE(frame.Place(0x0002, 0, 2, 2)) << "a word already in the frame takes no point";
  EXPECT_EQ(frame.Points(), 128u);
}

TEST(ToyopucMultiPoint, BothBytesOfAWordShareOneWholeWordPoint) {
  // X000L and X000H: bytes 0x200 and 0x201 of the block's data from 0x200 on.
  MultiPointFrame frame(false);
  EXPECT_TRUE(frame.Place(0x0201, 0, 1, 0x201));
  EXPECT_TRUE(frame.Place(0x0200, 0, 1, 0x200));
  EXPECT_TRUE(frame.Place(0x0201, 0, 1, 0x201));
  ASSERT_EQ(frame.Points(), 1u);
  EXPECT_EQ(frame.Frame(), (Bytes{0x00, 0x00, 0x03, 0x00, 0x22, 0x00, 0x01}));
  std::vector<std::uint8_t> block(2);
  ASSERT_TRUE(frame.Store(std::vector<std::uint8_t>{0x34, 0x12}, block, 0x200));
  EXPECT_EQ(block, (std::vector<std::uint8_t>{0x34, 0x12}));
}

TEST(ToyopucMultiPoint, EachPointsWordGoesWhereItsMembersDataIs) {
  MultiPointFrame frame(true);
  EXPECT_TRUE(frame.Place(0x2201, 1, 1, 0x2201));  // a high byte alone
  EXPECT_TRUE(frame.Place(0x2204, 1, 1, 0x2204));  // a low byte alone
  EXPECT_TRUE(frame.Place(0x2208, 1, 4, 0x2208));  // a double word
  ASSERT_EQ(frame.Points(), 4u);
  EXPECT_EQ(frame.Frame(), (Bytes{0x00, 0x00, 0x10, 0x00, 0x98, 0x00, 0x00, 0x04, 0x01, 0x01,
                                  0x22, 0x01, 0x04, 0x22, 0x01, 0x08, 0x22, 0x01, 0x0A, 0x22}));
  std::vector<std::uint8_t> block(12, 0xEE);
  ASSERT_TRUE(frame.Store(std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, block, 0x2200));
  EXPECT_EQ(block, (std::vector<std::uint8_t>{0xEE, 0x02, 0xEE, 0xEE, 0x03, 0xEE, 0xEE, 0xEE, 0x05, 0x06, 0x07, 0x08}));
  // Data short of the points, or a point outside the block, store nothing good.
  EXPECT_FALSE(frame.Store(std::vector<std::uint8_t>{0x01}, block, 0x2200));
  EXPECT_FALSE(frame.Store(std::vector<std::uint8_t>(8), std::span(block).first(6), 0x2200));
}

}  // namespace
}  // namespace nx::toyopuc::eth
