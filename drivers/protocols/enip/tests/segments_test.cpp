#include "drivers/protocols/enip/segments.h"

#include <gtest/gtest.h>

namespace nx::enip {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SymbolSegment, PadsOddNamesToAWord) {
  Bytes path;
  AppendSymbolSegment(path, "MyTag");
  EXPECT_EQ(path, (Bytes{0x91, 5, 'M', 'y', 'T', 'a', 'g', 0}));
  path.clear();
  AppendSymbolSegment(path, "Ab");
  EXPECT_EQ(path, (Bytes{0x91, 2, 'A', 'b'}));
}

TEST(ElementSegment, UsesTheShortFormBelow256) {
  const struct {
    std::uint16_t index;
    Bytes bytes;
  } cases[] = {
      {0, {0x28, 0x00}},
      {255, {0x28, 0xFF}},
      {256, {0x29, 0x00, 0x00, 0x01}},
      {300, {0x29, 0x00, 0x2C, 0x01}},
      {65535, {0x29, 0x00, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    Bytes path;
    AppendElementSegment(path, c.index);
    EXPECT_EQ(path, c.bytes) << c.index;
  }
  Bytes path;
  AppendElement16Segment(path, 1);
  EXPECT_EQ(path, (Bytes{0x29, 0x00, 0x01, 0x00}));
}

}  // namespace
}  // namespace nx::enip
