/*
 * Checks reading numbers from the start of a text and printing numbers as text. A reader returns
 * the value, the count of characters consumed and an overflow flag; a count of 0 means that no
 * number was found, which tells such input from a real 0. The signed and the floating-point tables
 * run on 8-bit text and again on the same text as UTF-16, to hold both overloads to the same
 * values.
 */
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nx::text {
namespace {

// Input out of range is clamped to these limits, so only the overflow flag tells 2147483648 from a
// true 2147483647.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(TextNumbers, ParseLongReadsLikeStrtol) {
  struct Case {
    const char* text;
    std::int32_t value;
    std::size_t consumed;
    bool overflow;
  };
  // Leading space counts as consumed, but only if a number follows: "  +x" consumes nothing. After
  // an overflow the remaining digits are still read, so all 26 nines count and the tail is left.
  const Case cases[] = {
      {"42", 42, 2, false},
      {"  \t\n-17xyz", -17, 7, false},
      {"+8", 8, 2, false},
      {"12abc", 12, 2, false},
      {"007", 7, 3, false},
      {"", 0, 0, false},
      {"   ", 0, 0, false},
      {"-", 0, 0, false},
      {"  +x", 0, 0, false},
      {"true", 0, 0, false},
      {"- 5", 0, 0, false},
      {"1.9", 1, 1, false},
      {"2147483647", kMax, 10, false},
      {"2147483648", kMax, 10, true},
      {"-2147483648", kMin, 11, false},
      {"-2147483649", kMin, 11, true},
      {"99999999999999999999999999 tail", kMax, 26, true},
      {"-99999999999999999999999999", kMin, 27, true},
  };
  for (const Case& c : cases) {
    const Parsed<std::int32_t> narrow = ParseLong(std::string_view(c.text));
    EXPECT_EQ(narrow.value, c.value) << c.text;
    EXPECT_EQ(narrow.consumed, c.consumed) << c.text;
    EXPECT_EQ(narrow.overflow, c.overflow) << c.text;
    // The texts are ASCII, so widening them one character at a time keeps their meaning and their
    // counts.
    const std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    const Parsed<std::int32_t> w = ParseLong(std::u16string_view(wide));
    EXPECT_EQ(w.value, c.value) << c.text;
    EXPECT_EQ(w.consumed, c.consumed) << c.text;
  }
}

TEST(TextNumbers, ParseLongStopsAtNonAsciiDigits) {
  EXPECT_EQ(ParseLong(u"12\uFF13").value, 12);    // a full-width digit is not a digit
  EXPECT_EQ(ParseLong(u"\u00A05").consumed, 0u);  // nor is a no-break space a space
}

TEST(TextNumbers, ParseULongReadsLikeStrtoul) {
  struct Case {
    const char* text;
    std::uint32_t value;
    std::size_t consumed;
    bool overflow;
  };
  // A minus sign negates modulo 2^32 if the digits themselves fit: -4294967295 gives 1, while
  // -4294967296 overflows and gives the maximum.
  const Case cases[] = {
      {"4294967295", 4294967295u, 10, false},
      {"4294967296", 4294967295u, 10, true},
      {"-1", 4294967295u, 2, false},
      {"-4294967295", 1u, 11, false},
      {"-4294967296", 4294967295u, 11, true},
      {" 12x", 12u, 3, false},
      {"x", 0u, 0, false},
  };
  for (const Case& c : cases) {
    const Parsed<std::uint32_t> r = ParseULong(std::string_view(c.text));
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.consumed, c.consumed) << c.text;
    EXPECT_EQ(r.overflow, c.overflow) << c.text;
  }
  EXPECT_EQ(ParseULong(u"  77").value, 77u);
}

TEST(TextNumbers, ParseDoubleReadsLikeStrtod) {
  struct Case {
    const char* text;
    double value;
    std::size_t consumed;
    bool overflow;
  };
  // A `d` works as the exponent letter, and an exponent without digits is left unread, so "1e+"
  // consumes 1. The overflow flag also marks results too small for a double, with value 0. The
  // number is judged as a whole: 100000e304 has an exponent in range but equals 1e309, which is
  // too large.
  const Case cases[] = {
      {"2.5", 2.5, 3, false},
      {"  -0.125rest", -0.125, 8, false},
      {"+.5", 0.5, 3, false},
      {"7.", 7.0, 2, false},
      {"1e3", 1000.0, 3, false},
      {"1E+3", 1000.0, 4, false},
      {"2.5e-2x", 0.025, 6, false},
      {"1d2", 100.0, 3, false},
      {"1D-1", 0.1, 4, false},
      {"1e", 1.0, 1, false},
      {"1e+", 1.0, 1, false},
      {"2024-01-31", 2024.0, 4, false},
      {"12abc", 12.0, 2, false},
      {".", 0.0, 0, false},
      {"-.e5", 0.0, 0, false},
      {"", 0.0, 0, false},
      {"inf", 0.0, 0, false},
      {"nan", 0.0, 0, false},
      {"0x10", 0.0, 1, false},
      {"0.1000000015", 0.1000000015, 12, false},
      {"1e400", HUGE_VAL, 5, true},
      {"-1e400", -HUGE_VAL, 6, true},
      {"1e-400", 0.0, 6, true},
      {"0.000001e-399", 0.0, 13, true},
      {"100000e304", HUGE_VAL, 10, true},
      {"1e99999999999999999999", HUGE_VAL, 22, true},
  };
  for (const Case& c : cases) {
    const Parsed<double> narrow = ParseDouble(std::string_view(c.text));
    EXPECT_EQ(narrow.value, c.value) << c.text;
    EXPECT_EQ(narrow.consumed, c.consumed) << c.text;
    EXPECT_EQ(narrow.overflow, c.overflow) << c.text;
    const std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(ParseDouble(std::u16string_view(wide)).value, c.value) << c.text;
  }
}

TEST(TextNumbers, PrintsThroughTheFormatter) {
  EXPECT_EQ(IntegerToText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(UnsignedToText(4294967295u), u"4294967295");
  // Without a digit count, ten significant digits are printed, enough to show that the float 0.1
  // is not exactly 0.1; six digits hide it.
  EXPECT_EQ(DoubleToText(static_cast<double>(0.1f)), u"0.1000000015");
  EXPECT_EQ(DoubleToText(1e-5), u"1E-005");
  EXPECT_EQ(DoubleToText(static_cast<double>(0.1f), 6), u"0.1");
}

}  // namespace
}  // namespace nx::text
