// The register maps at their range edges, and the point tables' sizes and ends.
#include "drivers/protocols/westronics/register_maps.h"

#include <gtest/gtest.h>

namespace nx::westronics {
namespace {

// Numbers are 0-based, so 5999 and 6000 are neighbours on the two sides of a range edge. The
// SV180v2 rows give area 4 number 0 with both float formats, because there the flag changes the
// answer from a 32-bit float to a 16-bit word.
TEST(WestronicsRegisterMapsTest, RangesOfEachMapAtTheirEdges) {
  struct Case {
    Model model;
    std::uint8_t area;
    std::uint32_t number;
    bool oneBy32;
    unsigned width;
    RangeKind kind;
  };
  const Case cases[] = {
      {Model::Series1200, 4, 5999, true, 16, RangeKind::Word},  // holding map A: 6000-6999 DWord
      {Model::Series1200, 4, 6000, true, 32, RangeKind::DWord},
      {Model::Series1200, 4, 7000, true, 16, RangeKind::Word},
      {Model::Series1200, 4, 8000, true, 32, RangeKind::Float},
      {Model::Series1200, 3, 7000, true, 32, RangeKind::Float},
      {Model::SV180, 4, 7000, true, 32, RangeKind::Float},  // map B: holding as input
      {Model::SV180, 4, 8000, true, 16, RangeKind::Word},
      {Model::Series3000, 4, 8000, true, 16, RangeKind::Word},
      {Model::SV180v2, 4, 0, true, 32, RangeKind::Float},
      {Model::SV180v2, 4, 0, false, 16, RangeKind::Word},
      {Model::SV180v2, 3, 0, true, 16, RangeKind::Word},
      {Model::SM100, 0, 65535, false, 1, RangeKind::Coil},
      {Model::SM100, 2, 0, false, 0, RangeKind::None},
  };
  for (const Case& c : cases) {
    const RegisterRange range = RangeOf(c.model, c.area, c.number, c.oneBy32);
    // The model and the area are cast to int because a scoped enum does not stream and a uint8_t
    // would print as a character.
    EXPECT_EQ(range.width, c.width) << int(c.model) << " " << int(c.area) << " " << c.number;
    EXPECT_EQ(range.kind, c.kind) << int(c.model) << " " << int(c.area) << " " << c.number;
  }
}

TEST(WestronicsRegisterMapsTest, PointTablesCountTheirPoints) {
  auto points = [](Model model, bool oneBy32) {
    int n = 0;
    // Counts are of points, not registers, so a run's stride does not enter the sum.
    for (const PointRun& run : PointTableOf(model, oneBy32)) n += run.count;
    return n;
  };
  EXPECT_EQ(points(Model::Series1200, false), 27);
  EXPECT_EQ(points(Model::Series3000, false), 99);
  EXPECT_EQ(points(Model::SM100, false), 300);
  const PointRun& high = PointTableOf(Model::SM100, false)[2];
  // Point i is at base + i * stride, so the last one uses count - 1.
  EXPECT_EQ(high.base + (high.count - 1) * high.stride, 2002);
  // A float spread over two 16-bit registers needs stride 2; one 32-bit register per float needs
  // 1.
  EXPECT_EQ(PointTableOf(Model::SV180v2, false)[0].stride, 2);
  EXPECT_EQ(PointTableOf(Model::SV180v2, true)[0].stride, 1);
}

}  // namespace
}  // namespace nx::westronics
