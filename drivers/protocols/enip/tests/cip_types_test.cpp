/*
 * Checks width, name and elementary status of CIP type codes against one table.
 */
#include "drivers/protocols/enip/cip_types.h"

#include <gtest/gtest.h>

namespace nx::enip {
namespace {

TEST(CipTypes, WidthsAndNames) {
  // Width 0 marks a code that is not elementary. An empty name does not: 0xD3 has none, yet is 4
  // bytes wide and elementary.
  const struct {
    std::uint8_t code;
    std::size_t width;
    std::string_view name;
  } cases[] = {
      {0xC1, 1, "BOOL"}, {0xC2, 1, "SINT"},  {0xC3, 2, "INT"}, {0xC4, 4, "DINT"}, {0xC5, 8, "LINT"},
      {0xCA, 4, "REAL"}, {0xCB, 8, "DREAL"}, {0xD3, 4, ""},    {0xC6, 0, ""},     {0xC8, 0, ""},
      {0xCC, 0, ""},     {0xD2, 0, ""},      {0x00, 0, ""},
  };
  for (const auto& c : cases) {
    // The int conversion makes a failure print the code as a number, not as a character.
    EXPECT_EQ(CipTypeWidth(c.code), c.width) << int{c.code};
    EXPECT_EQ(CipTypeName(c.code), c.name) << int{c.code};
    EXPECT_EQ(IsElementaryType(c.code), c.width != 0) << int{c.code};
  }
}

}  // namespace
}  // namespace nx::enip
