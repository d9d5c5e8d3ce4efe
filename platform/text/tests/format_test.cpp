/*
 * Checks printf-style formatting into UTF-16 and into 8-bit text by comparing whole results. Many
 * formats hold several directives with bars between them, so one that took the wrong argument
 * would disturb those after it. The expected forms differ in places from those of standard C:
 * exponents have at least three digits, infinities and NaNs have spellings such as `1.#INF`, and
 * capital `%S` and `%C` take text of the other width.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace nx::text {
namespace {

// Builds a double from its exact bits, which fixes the sign and mantissa of a NaN.
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(TextFormat, IntegersWithFlagsWidthAndPrecision) {
  EXPECT_EQ(Format(u"%d|%i|%d", 0, 42, -5), u"0|42|-5");
  EXPECT_EQ(Format(u"%5d|%-5d|%05d", 42, 42, -42), u"   42|42   |-0042");
  EXPECT_EQ(Format(u"%+d|% d|%+d|% 05d", 5, 5, -5, 5), u"+5| 5|-5| 0005");
  // A precision is a minimum count of digits and turns the zero flag off, so `%08.3d` pads 007
  // with spaces. With precision 0 the value 0 prints no digits at all.
  EXPECT_EQ(Format(u"%.3d|%.0d|%08.3d|%-08d|", 7, 0, 7, 7), u"007||     007|7       |");
  EXPECT_EQ(Format(u"%u|%x|%X|%o", -1, 255, 255, 8), u"4294967295|ff|FF|10");
  // Hexadecimal zero gets no prefix, but the octal form must start with a 0, so `%#.0o` still
  // prints one digit.
  EXPECT_EQ(Format(u"%#x|%#X|%#x|%#o|%#o|%#.0o", 255, 255, 0, 8, 0, 0), u"0xff|0XFF|0|010|0|0");
  EXPECT_EQ(Format(u"%04X|%08X|%08X|%#010x", 0xABu, 0xDEADBEEFu, 0x1Fu, 0x1Fu), u"00AB|DEADBEEF|0000001F|0x0000001f");
  EXPECT_EQ(Format(u"%+u|% x", 5u, 5u), u"5|5");  // sign flags apply to signed conversions only
}

TEST(TextFormat, IntegerSizePrefixes) {
  EXPECT_EQ(Format(u"%I64d", std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(Format(u"%I64u|%llu", UINT64_MAX, UINT64_MAX), u"18446744073709551615|18446744073709551615");
  EXPECT_EQ(Format(u"%I64X|%llx", 0x123456789ABCDEFull, 0xFFull << 40), u"123456789ABCDEF|ff0000000000");
  EXPECT_EQ(Format(u"%I32d|%I32u", -7, 0xFFFFFFFFu), u"-7|4294967295");
  EXPECT_EQ(Format(u"%Id|%Iu|%zu", std::intptr_t{-3}, SIZE_MAX, std::size_t{12}), u"-3|18446744073709551615|12");
  // 'l' is 32-bit, as long is on the system's platform.
  EXPECT_EQ(Format(u"%ld|%lu|%lX", std::int32_t{-1}, std::uint32_t{0xFFFFFFFFu}, 0xABCu), u"-1|4294967295|ABC");
  // The argument is cut to its low 16 bits before printing: 70000 - 65536 = 4464.
  EXPECT_EQ(Format(u"%hd|%hu|%hx", 70000, -1, 0x12345), u"4464|65535|2345");
  // Only the low byte counts: 200 - 256 = -56 when signed, 300 - 256 = 44 when unsigned.
  EXPECT_EQ(Format(u"%hhd|%hhu", 200, 300), u"-56|44");
  // A 64-bit argument followed by another proves the argument positions stay aligned.
  EXPECT_EQ(Format(u"%I64d %d", std::int64_t{1} << 40, 9), u"1099511627776 9");
}

TEST(TextFormat, StarWidthAndPrecision) {
  // A negative width argument means left alignment in its absolute value: -4 gives 7 and three
  // spaces.
  EXPECT_EQ(Format(u"%*d|%-*d|%*d|", 5, 42, 4, 7, -4, 7), u"   42|7   |7   |");
  // A negative precision argument counts as no precision, so 7 prints as one digit.
  EXPECT_EQ(Format(u"%.*d|%.*d|%*.*f", 3, 7, -1, 7, 8, 2, 3.14159), u"007|7|    3.14");
  EXPECT_EQ(Format(u"%.*s", 2, u"abcdef"), u"ab");
}

TEST(TextFormat, PointerIsUpperCaseHexOfPointerWidth) {
  EXPECT_EQ(Format(u"%p", reinterpret_cast<void*>(0x12FF7C)), u"000000000012FF7C");
  EXPECT_EQ(Format(u"%p", nullptr), u"0000000000000000");
  EXPECT_EQ(Format(u"%20p|", reinterpret_cast<void*>(0xAB)), u"    00000000000000AB|");
}

TEST(TextFormat, FixedPointRoundsHalfUpFromSeventeenDigits) {
  EXPECT_EQ(Format(u"%f|%.2f|%.0f", 1.5, 3.14159, 2.0), u"1.500000|3.14|2");
  // Exact ties go up: 2.5 gives 3, where rounding to even would give 2.
  EXPECT_EQ(Format(u"%.0f|%.0f|%.1f|%.0f", 0.5, 2.5, 0.25, 0.4), u"1|3|0.3|0");
  // The 17 digits decide, not the decimal in the source: 0.005 reads as 0.0050000000000000001 and
  // goes up, while the double nearest to 9.995 lies just below it and gives 9.99.
  EXPECT_EQ(Format(u"%.2f|%.2f|%.2f|%.3f", 0.005, 9.995, 99.999, 1e-10), u"0.01|9.99|100.00|0.000");
  // Places after the seventeenth significant digit are filled with zeros.
  EXPECT_EQ(Format(u"%.20f", 0.1), u"0.10000000000000001000");
  EXPECT_EQ(Format(u"%f", 1e20), u"100000000000000000000.000000");
  // The sign stays even when the digits round to zero.
  EXPECT_EQ(Format(u"%f|%f|%.1f", 0.0, -0.0, -0.04), u"0.000000|-0.000000|-0.0");
  EXPECT_EQ(Format(u"%10.3f|%-10.1f|%010.2f|%+.1f|%#.0f|%F", -3.14159, 2.0, -1.5, 1.0, 3.0, 0.5),
            u"    -3.142|2.0       |-000001.50|+1.0|3.|0.500000");
}

TEST(TextFormat, ExponentHasAtLeastThreeDigits) {
  EXPECT_EQ(Format(u"%e|%E", 1.0, 123456.0), u"1.000000e+000|1.234560E+005");
  EXPECT_EQ(Format(u"%.2e|%e|%.0e|%#.0e", 0.000123456, 0.0, 5.0, 5.0), u"1.23e-004|0.000000e+000|5e+000|5.e+000");
  EXPECT_EQ(Format(u"%e|%e|%e", 9.9999999, 1e-300, std::numeric_limits<double>::max()),
            u"1.000000e+001|1.000000e-300|1.797693e+308");
  EXPECT_EQ(Format(u"%.3e", std::numeric_limits<double>::denorm_min()), u"4.941e-324");
}

TEST(TextFormat, GeneralFormChoosesLayoutAfterRounding) {
  EXPECT_EQ(Format(u"%.10G", static_cast<double>(0.1f)), u"0.1000000015");
  EXPECT_EQ(Format(u"%.10G|%.10G|%G", 1e10, 1e-5, 1e-5), u"1E+010|1E-005|1E-005");
  EXPECT_EQ(Format(u"%.10G|%.10G|%.10G|%.10G", 1234567890.0, 0.1, 2.5, 4294967295.0), u"1234567890|0.1|2.5|4294967295");
  EXPECT_EQ(Format(u"%g|%g|%g|%g|%g", 0.0001, 0.00001, 123456.0, 1234567.0, 1e6),
            u"0.0001|1e-005|123456|1.23457e+006|1e+006");
  // 999999.5 rounds to 1000000 at six digits; its exponent 6 is then no longer below the
  // precision, so the exponent layout is used. A precision of 0 counts as 1, which turns 25 into
  // 3e+001.
  EXPECT_EQ(Format(u"%g|%g|%G|%.3g|%.0g", 999999.5, 0.0, 1e100, 0.0001234, 25.0), u"1e+006|0|1E+100|0.000123|3e+001");
  EXPECT_EQ(Format(u"%#g|%#.3G|%G", 1.0, 1e-5, static_cast<double>(0.1f)), u"1.00000|1.00E-005|0.1");
}

TEST(TextFormat, InfinityAndNanUseTheClassicForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const double quiet = FromBits(0x7FF8000000000000u);
  const double indefinite = FromBits(0xFFF8000000000000u);  // what 0.0/0.0 yields
  const double signaling = FromBits(0x7FF4000000000000u);
  EXPECT_EQ(Format(u"%f|%g|%G|%.10G|%e", inf, inf, -inf, inf, inf), u"1.#INF00|1.#INF|-1.#INF|1.#INF|1.#INF00e+000");
  EXPECT_EQ(Format(u"%.2f|%.3f|%.0f|%8.1G|", inf, inf, inf, inf), u"1.#J|1.#IO|1|       1|");
  // The top mantissa bit tells a quiet NaN from a signaling one. A negative quiet NaN with no
  // further mantissa bits prints as IND, with further bits as QNAN.
  EXPECT_EQ(Format(u"%g|%G|%f|%g", quiet, indefinite, indefinite, signaling), u"1.#QNAN|-1.#IND|-1.#IND00|1.#SNAN");
  EXPECT_EQ(Format(u"%g", FromBits(0xFFF8000000000001u)), u"-1.#QNAN");
}

TEST(TextFormat, LongDoubleArgument) { EXPECT_EQ(Format(u"%Lf|%d", 2.5L, 3), u"2.500000|3"); }

TEST(TextFormat, WideFormatStringsAndCharacters) {
  EXPECT_EQ(Format(u"%s|%ls|%ws|%hs|%S", u"a", u"b", u"c", "d", "e"), u"a|b|c|d|e");
  // The precision cuts the text before the width pads it, and the zero flag pads strings too.
  EXPECT_EQ(Format(u"%5s|%-5s|%.2s|%05s", u"abc", u"abc", u"abc", u"abc"), u"  abc|abc  |ab|00abc");
  EXPECT_EQ(Format(u"%s|%hs|%.3s", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr),
                   static_cast<const char16_t*>(nullptr)),
            u"(null)|(null)|(nu");
  EXPECT_EQ(Format(u"%hs|%S", "caf\xE9", "\x80"), u"caf\u00E9|\u20AC");
  EXPECT_EQ(Format(u"%s", u"\u4E2D\U0001F600"), u"\u4E2D\U0001F600");
  EXPECT_EQ(Format(u"%c|%lc|%hc|%C|%3c|%-3c|", u'Z', u'\u00E9', 'A', '\xE9', u'x', u'y'),
            u"Z|\u00E9|A|\u00E9|  x|y  |");
}

TEST(TextFormat, NarrowFormatStringsAndCharacters) {
  EXPECT_EQ(FormatNarrow("%s|%hs|%S|%ls|%ws", "a", "b", u"c", u"d", u"e"), "a|b|c|d|e");
  // A surrogate pair gives one question mark, so the three units of the last argument become two.
  EXPECT_EQ(FormatNarrow("%S|%S|%S", u"\u00E9", u"\u20AC", u"\u0100\U0001F600"), "\xE9|\x80|??");
  EXPECT_EQ(FormatNarrow("%c|%C|%lc|%hc", 'A', u'\u00E9', u'\u4E2D', 'b'), "A|\xE9|?|b");
  EXPECT_EQ(FormatNarrow("%s|%S", static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr)),
            "(null)|(null)");
  EXPECT_EQ(FormatNarrow("%I64d|%04X|%.10G|%p", std::int64_t{-1}, 0xABu, 1e10, nullptr),
            "-1|00AB|1E+010|0000000000000000");
}

TEST(TextFormat, PercentUnknownAndEdgeDirectives) {
  // An unknown directive loses its percent sign and keeps its letter; a percent sign at the very
  // end prints nothing.
  EXPECT_EQ(Format(u"100%%|%y|%", 0), u"100%|y|");
  int untouched = 7;
  // `%n` stores nothing but still takes its argument, or `%d` would not print the 3.
  EXPECT_EQ(Format(u"a%nb%d", &untouched, 3), u"ab3");
  EXPECT_EQ(untouched, 7);
  EXPECT_EQ(Format(nullptr), u"");
  EXPECT_EQ(FormatNarrow(nullptr), "");
  EXPECT_EQ(Format(u"\u00E9\u4E2D %d", 1), u"\u00E9\u4E2D 1");  // literal text passes through
}

TEST(TextFormat, LongOutputHasNoFixedLimit) {
  const std::u16string text(5000, u'x');
  EXPECT_EQ(Format(u"[%s]", text.c_str()), u"[" + text + u"]");
  EXPECT_EQ(Format(u"%600d", 1).size(), 600u);
  // One digit, the point and 400 decimals.
  EXPECT_EQ(Format(u"%.400f", 1.0).size(), 402u);
}

}  // namespace
}  // namespace nx::text
