/*
 * Pins down the address syntax from both sides: ParseAddressText turns text into its parts or
 * names a cause for refusing it, and FormatAddressText turns parts into the one normal spelling.
 * The tests are mostly tables, so a new form is usually one more row. Parsing accepts more
 * spellings than formatting produces, so the two tables are not mirror images of each other.
 */
#include "drivers/modbus/common/address_text.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::modbus_address {
namespace {

struct GoodCase {
  const char16_t* text;
  bool writeOnly;
  bool hex;
  unsigned area;
  std::uint32_t address;
  Suffix suffix;
  // Unused when the suffix is None. For an array it holds the columns; the rows are compared in
  // ArrayDimensionsKeepRowsAndColumns.
  std::uint32_t number;  // bit, string length, columns or coil count, by suffix
};

TEST(ModbusAddressTextTest, ReadsEveryForm) {
  // The H prefix makes the numbers after a dot hexadecimal too: in H4000A.AL both the address and
  // the string length are 0xA, that is 10. A number after the dot means a bit by itself and a
  // string length when H or L follows, so 340001.15 is bit 15 and 400010.10H a text of length 10.
  const GoodCase cases[] = {
      {u"400001", false, false, 4, 1, Suffix::None, 0},
      {u"40001", false, false, 4, 1, Suffix::None, 0},
      {u"000000", false, false, 0, 0, Suffix::None, 0},
      {u"465536", false, false, 4, 65536, Suffix::None, 0},
      {u"H4001A", false, true, 4, 0x1A, Suffix::None, 0},
      {u"4H001A", false, true, 4, 0x1A, Suffix::None, 0},
      {u"H4 FF", false, true, 4, 0xFF, Suffix::None, 0},
      {u"4 H 10", false, true, 4, 0x10, Suffix::None, 0},
      {u"W400001", true, false, 4, 1, Suffix::None, 0},
      {u"340001.15", false, false, 3, 40001, Suffix::Bit, 15},
      {u"H40001.F", false, true, 4, 1, Suffix::Bit, 15},
      {u"400010.10H", false, false, 4, 10, Suffix::String, 10},
      {u"H4000A.AL", false, true, 4, 10, Suffix::String, 10},
      {u"000001#16", false, false, 0, 1, Suffix::CoilGroup, 16},
      {u"400001 [ 6 ]", false, false, 4, 1, Suffix::Array, 6},
      {u"400001[2] [3]  ", false, false, 4, 1, Suffix::Array, 3},
  };
  for (const GoodCase& c : cases) {
    TextProblem problem{};
    const auto parsed = ParseAddressText(c.text, problem);
    // Has to be an ASSERT, since the lines below dereference the result. The text is copied into a
    // narrow string for the message, which suits these plain ASCII rows.
    ASSERT_TRUE(parsed.has_value()) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(parsed->writeOnly, c.writeOnly);
    EXPECT_EQ(parsed->hex, c.hex);
    EXPECT_EQ(parsed->area, c.area);
    EXPECT_EQ(parsed->address, c.address);
    EXPECT_EQ(parsed->suffix, c.suffix);
    switch (c.suffix) {
      case Suffix::Bit:
        EXPECT_EQ(parsed->bit, c.number);
        break;
      case Suffix::String:
        EXPECT_EQ(parsed->stringLength, c.number);
        break;
      case Suffix::Array:
        EXPECT_EQ(parsed->columns, c.number);
        break;
      case Suffix::CoilGroup:
        EXPECT_EQ(parsed->groupBits, c.number);
        break;
      case Suffix::None:
        break;
    }
  }
}

TEST(ModbusAddressTextTest, ArrayDimensionsKeepRowsAndColumns) {
  TextProblem problem{};
  const auto two = ParseAddressText(u"400001 [2][3]", problem);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->rows, 2u);
  EXPECT_EQ(two->columns, 3u);
  // A single dimension counts as columns, with rows set to 1 rather than 0.
  const auto one = ParseAddressText(u"400001 [7]", problem);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->rows, 1u);
  EXPECT_EQ(one->columns, 7u);
}

TEST(ModbusAddressTextTest, RefusesWithTheCause) {
  // The address limit lies between 465536, accepted above, and 465537, refused here. The very long
  // number must also give OutOfRange instead of wrapping round to a small address. A bit number
  // that is too large, as in 400001.256, counts as Syntax.
  const std::pair<const char16_t*, TextProblem> cases[] = {
      {u"", TextProblem::Syntax},
      {u"4", TextProblem::Syntax},
      {u"240001", TextProblem::Syntax},
      {u"4 00001", TextProblem::Syntax},
      {u"400001X", TextProblem::Syntax},
      {u"400001.", TextProblem::Syntax},
      {u"400001.256", TextProblem::Syntax},
      {u"400001.2X", TextProblem::Syntax},
      {u"400001 [2", TextProblem::Syntax},
      {u"400001 [2][", TextProblem::Syntax},
      {u"400001#", TextProblem::Syntax},
      {u"WW400001", TextProblem::Syntax},
      {u"465537", TextProblem::OutOfRange},
      {u"4999999999999999999999", TextProblem::OutOfRange},
      {u"400001 [65537]", TextProblem::OutOfRange},
  };
  for (const auto& [text, want] : cases) {
    // Starts afresh for each row, so a cause left by the previous row cannot satisfy the check.
    TextProblem problem{};
    EXPECT_FALSE(ParseAddressText(text, problem).has_value());
    EXPECT_EQ(problem, want) << std::string(text, text + std::char_traits<char16_t>::length(text));
  }
}

TEST(ModbusAddressTextTest, NormalForms) {
  struct Case {
    AddressForm form;
    const char16_t* want;
  };
  // Fields not named keep their defaults. The address is padded to five digits in either base: 12
  // gives 00012 and 0x1A gives 0001A. Bit 15 is written as 15 in decimal and F in hexadecimal, and
  // an array with one row shows only its columns.
  const Case cases[] = {
      {{.areaDigit = 4, .shownAddress = 1}, u"400001"},
      {{.hex = true, .areaDigit = 4, .shownAddress = 0x1A}, u"H40001A"},
      {{.writeOnly = true, .areaDigit = 4, .shownAddress = 1}, u"W400001"},
      {{.areaDigit = 0, .shownAddress = 1, .suffix = Suffix::CoilGroup, .groupBits = 16}, u"000001#16"},
      {{.areaDigit = 4, .shownAddress = 1, .suffix = Suffix::Array, .rows = 1, .columns = 6}, u"400001 [6]"},
      {{.areaDigit = 4, .shownAddress = 1, .suffix = Suffix::Array, .rows = 2, .columns = 3}, u"400001 [2][3]"},
      {{.areaDigit = 3, .shownAddress = 12, .suffix = Suffix::Bit, .shownBit = 15}, u"300012.15"},
      {{.hex = true, .areaDigit = 4, .shownAddress = 1, .suffix = Suffix::Bit, .shownBit = 15}, u"H400001.F"},
      {{.areaDigit = 4, .shownAddress = 10, .suffix = Suffix::String, .stringLength = 10, .stringOrder = u'L'},
       u"400010.10L"},
  };
  // The expected text is a pointer, so it is wrapped in a string to compare characters instead of
  // addresses.
  for (const Case& c : cases) EXPECT_EQ(std::u16string(FormatAddressText(c.form)), std::u16string(c.want));
}

}  // namespace
}  // namespace nx::modbus_address
