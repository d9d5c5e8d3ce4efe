/*
 * Checks the case mapping of single UTF-16 units, the change of case in whole strings, and three
 * comparisons, two of which take zero-terminated pointers under the system's names. The comparison
 * tests want exactly -1, 0 or 1, so a result with the right sign but another size fails.
 */
#include "platform/text/compare.h"

#include <gtest/gtest.h>

namespace nx::text {
namespace {

TEST(TextCompare, CaseMappingTable) {
  struct Case {
    char16_t upper;
    char16_t lower;
  };
  const Case pairs[] = {
      {u'A', u'a'},           {u'Z', u'z'},           {u'\u00C0', u'\u00E0'}, {u'\u00DE', u'\u00FE'},
      {u'\u0100', u'\u0101'}, {u'\u0139', u'\u013A'}, {u'\u0147', u'\u0148'}, {u'\u0178', u'\u00FF'},
      {u'\u017D', u'\u017E'}, {u'\u01DE', u'\u01DF'}, {u'\u0386', u'\u03AC'}, {u'\u038F', u'\u03CE'},
      {u'\u0391', u'\u03B1'}, {u'\u03A3', u'\u03C3'}, {u'\u03AB', u'\u03CB'}, {u'\u0401', u'\u0451'},
      {u'\u0410', u'\u0430'}, {u'\u042F', u'\u044F'}, {u'\u04C0', u'\u04CF'}, {u'\u04C1', u'\u04C2'},
      {u'\u0531', u'\u0561'}, {u'\u1E94', u'\u1E95'}, {u'\u1EA0', u'\u1EA1'}, {u'\uFF21', u'\uFF41'},
  };
  // Each pair is tested four ways: both letters map to their partner, and a letter already in the
  // wanted case stays as it is.
  for (const Case& c : pairs) {
    EXPECT_EQ(ToLower(c.upper), c.lower) << std::hex << int(c.upper);
    EXPECT_EQ(ToUpper(c.lower), c.upper) << std::hex << int(c.lower);
    EXPECT_EQ(ToUpper(c.upper), c.upper) << std::hex << int(c.upper);
    EXPECT_EQ(ToLower(c.lower), c.lower) << std::hex << int(c.lower);
  }
  // No case, or deliberately left alone.
  for (char16_t c : {u'1', u'_', u'@', u'[', u'`', u'{', u'\u00D7', u'\u00F7', u'\u00DF', u'\u00B5', u'\u0130',
                     u'\u0131', u'\u0138', u'\u4E2D', char16_t{0xD800}}) {
    // U+00D7 and U+00F7 lie 0x20 apart among accented letters that differ by the same amount, so a
    // plain offset over the whole range would wrongly pair them.
    EXPECT_EQ(ToUpper(c), c) << std::hex << int(c);
    EXPECT_EQ(ToLower(c), c) << std::hex << int(c);
  }
  // The final sigma maps one way only: it goes up to U+03A3, whose lower case in the table above
  // is U+03C3.
  EXPECT_EQ(ToUpper(u'\u03C2'), u'\u03A3');  // final sigma
  EXPECT_EQ(ToUpper(u'\u017F'), u'S');       // long s
}

TEST(TextCompare, MakeUpperAndLower) {
  // The sharp s stays as it is in both directions, so the text keeps its length.
  std::u16string text = u"Gr\u00FC\u00DFe \u0394\u03AD\u03BB\u03C4\u03B1 \u041C\u0438\u0440 x1_";
  MakeUpper(text);
  EXPECT_EQ(text, u"GR\u00DC\u00DFE \u0394\u0388\u039B\u03A4\u0391 \u041C\u0418\u0420 X1_");
  MakeLower(text);
  EXPECT_EQ(text, u"gr\u00FC\u00DFe \u03B4\u03AD\u03BB\u03C4\u03B1 \u043C\u0438\u0440 x1_");
}

TEST(TextCompare, CompareNoCaseTable) {
  struct Case {
    std::u16string_view a;
    std::u16string_view b;
    int want;
  };
  const Case cases[] = {
      {u"abc", u"ABC", 0},
      {u"Channel1", u"channel1", 0},
      {u"abc", u"abd", -1},
      {u"ABD", u"abc", 1},
      {u"ab", u"abc", -1},
      {u"abc", u"AB", 1},
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"_x", u"Ax", -1},  // folded to lower case: '_' (0x5F) before 'a' (0x61)
      {u"[", u"a", -1},
      {u"\u00C9T\u00C9", u"\u00E9t\u00E9", 0},
      {u"\u03A3\u039F\u03A6\u039F\u03A3", u"\u03C3\u03BF\u03C6\u03BF\u03C2", 0},  // final sigma folds with sigma
      {u"\u041F\u0420\u0418\u0412\u0415\u0422", u"\u043F\u0440\u0438\u0432\u0435\u0442", 0},
      {u"\u0178", u"\u00FF", 0},
      {u"a", u"\u00E0", -1},
  };
  // Swapping the arguments must negate the result, so one row covers both orders.
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNoCase(c.a, c.b), c.want);
    EXPECT_EQ(CompareNoCase(c.b, c.a), -c.want);
  }
}

TEST(TextCompare, SystemStringFunctions) {
  EXPECT_EQ(lstrcmpiW(u"Hello", u"hELLO"), 0);
  EXPECT_EQ(lstrcmpiW(u"a", u"B"), -1);
  EXPECT_EQ(lstrcmpW(u"a", u"B"), 1);  // ordinal: 'B' (0x42) before 'a'
  EXPECT_EQ(lstrcmpW(u"abc", u"abc"), 0);
  EXPECT_EQ(lstrcmpW(u"ab", u"abc"), -1);
  // Null equals null but sorts before an empty string, although both have length 0.
  EXPECT_EQ(lstrcmpiW(nullptr, nullptr), 0);
  EXPECT_EQ(lstrcmpiW(nullptr, u""), -1);
  EXPECT_EQ(lstrcmpW(u"", nullptr), 1);
  EXPECT_EQ(lstrlenW(u"abc"), 3);
  EXPECT_EQ(lstrlenW(u""), 0);
  EXPECT_EQ(lstrlenW(nullptr), 0);
}

}  // namespace
}  // namespace nx::text
