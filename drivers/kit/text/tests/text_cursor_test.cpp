/*
 * Checks the text cursor and the helpers built on it: single characters and keywords, numbers,
 * array and dot suffixes, and the normal forms written back. The tables pair a text and its rules
 * with the expected result and with where the cursor stands afterwards, because a grammar goes on
 * reading from that place. What a failed read leaves behind therefore counts as much as what a
 * good one returns.
 */
#include "drivers/kit/text/text_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace nx::kit;

TEST(TextCursor, TakesCharactersKeywordsAndBlanks) {
  TextCursor cursor(u"  Random (10");
  cursor.SkipBlanks();
  // A keyword that fails must not move the cursor: RAMP agrees with "Random" in its first two
  // letters, yet the position stays at 2, so another keyword can be tried from the same place.
  EXPECT_FALSE(cursor.TakeKeyword(u"RAMP"));
  EXPECT_EQ(cursor.Position(), 2u);
  EXPECT_TRUE(cursor.TakeKeyword(u"RANDOM"));
  // Take does not pass over blanks by itself; the blank after the keyword makes it fail until
  // SkipBlanks has run.
  EXPECT_FALSE(cursor.Take(u'('));
  cursor.SkipBlanks();
  EXPECT_TRUE(cursor.Take(u'('));
  EXPECT_TRUE(cursor.TakeNoCase(u'1'));
  EXPECT_EQ(cursor.Rest(), u"0");
  // The keyword is longer than the one character left, so it must fail without reading past the
  // end.
  EXPECT_FALSE(cursor.TakeKeyword(u"00"));
  cursor.Advance();
  EXPECT_TRUE(cursor.AtEnd());
  // At the end Peek gives NUL and a further Advance still leaves the cursor at the end.
  EXPECT_EQ(cursor.Peek(), u'\0');
  cursor.Advance();
  EXPECT_TRUE(cursor.AtEnd());
}

TEST(TextCursor, FindsControlCharactersButNotBlanksOrOtherText) {
  using namespace std::string_view_literals;
  EXPECT_FALSE(HasControlCharacter(u"1.3.6 [4] \u00E9\u20AC"sv));
  EXPECT_FALSE(HasControlCharacter(u""sv));
  // The sv suffix keeps the length of the literal, so the text with a NUL inside is three
  // characters long; built from a plain pointer the view would stop after "a". Tab and DEL (0x7F)
  // count as control characters too.
  for (const std::u16string_view text : {u"a\0b"sv, u"\ta"sv, u"a\r"sv, u"\x1F"sv, u"a\x7F"sv}) {
    EXPECT_TRUE(HasControlCharacter(text)) << text.size();
  }
}

TEST(TextCursor, ReadsNumbersByBaseWithinTheirLimits) {
  struct Case {
    std::u16string_view text;
    NumberRules rules;
    std::optional<std::uint64_t> value;
    std::size_t after;  // the position after the read
  };
  // Reading stops at the first character that is no digit of the base: "1Af" in base 16 ends
  // before the lower-case f unless lowerCaseHex is set. 70000 under a cap of 65537 gives 65537
  // with all five digits passed. With maxDigits 3, "0255" is no number at all, since leading zeros
  // count as digits; 0 sets no digit limit.
  const Case cases[] = {
      {u"123x", {}, 123, 3},
      {u"x", {}, std::nullopt, 0},
      {u"", {}, std::nullopt, 0},
      {u"1Af", {.base = 16}, 0x1A, 2},
      {u"1Af", {.base = 16, .lowerCaseHex = true}, 0x1AF, 3},
      {u"1A", {.base = 10}, 1, 1},
      {u"178", {.base = 8}, 017, 2},
      {u"8", {.base = 8}, std::nullopt, 0},
      {u"99999999999999999999999", {}, UINT32_MAX, 23},
      {u"70000", {.cap = 65537}, 65537, 5},
      {u"255", {.maxDigits = 3}, 255, 3},
      {u"0255", {.maxDigits = 3}, std::nullopt, 0},
      {u"007", {.maxDigits = 0}, 7, 3},
      {u"FFFFFFFFFFFFFFFFFFFF", {.base = 16, .cap = UINT64_MAX}, UINT64_MAX / 16 - 16, 20},
      // Blanks between digits pass over; blanks before the first or after the last stay.
      {u"1 7 x", {.blanks = true}, 17, 3},
      {u"1  7", {.base = 8, .blanks = true}, 017, 4},
      {u" 17", {.blanks = true}, std::nullopt, 0},
      {u"1 7", {}, 1, 1},
      {u"1 2 3", {.maxDigits = 2, .blanks = true}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.text);
    EXPECT_EQ(cursor.Number(c.rules), c.value) << std::string(c.text.begin(), c.text.end());
    // Checked for failed reads too: without a value the cursor must be back where it started.
    EXPECT_EQ(cursor.Position(), c.after) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(TextCursor, ReadsArraySuffixesInEachBracketStyle) {
  struct Case {
    std::u16string_view text;
    ArrayRules rules;
    SuffixRead read;
    ArrayDimensions dimensions;
    bool atEnd;
  };
  const ArrayRules spaced{.blanks = true, .limit = 65536};
  const ArrayRules braces{.open = u'{', .close = u'}'};
  const ArrayRules open{.openAtEnd = true};
  // Blanks are allowed here between the digits of a number as well, so "[1 2]" is 12, while under
  // `spaced` it is a syntax error. An empty dimension reads as 0.
  const ArrayRules loose{.blanks = true, .number = {.blanks = true}, .emptyDimensions = true};
  // No opening bracket at the cursor is Absent; once one is taken, a fault is Syntax or
  // OutOfRange. "[70000]" exceeds the limit of 65536, but without its closing bracket the same
  // number is Syntax. A single dimension is the column count, with rows 1.
  const Case cases[] = {
      {u"[5]", {}, SuffixRead::Read, {true, 1, 5}, true},
      {u"[2][3]", {}, SuffixRead::Read, {false, 2, 3}, true},
      {u" [ 2 ] [ 3 ] ", spaced, SuffixRead::Read, {false, 2, 3}, false},
      {u" [2]", {}, SuffixRead::Absent, {}, false},
      {u"x", {}, SuffixRead::Absent, {}, false},
      {u"[]", {}, SuffixRead::Syntax, {}, false},
      {u"[2", {}, SuffixRead::Syntax, {}, false},
      {u"[2][", {}, SuffixRead::Syntax, {}, false},
      {u"[70000]", spaced, SuffixRead::OutOfRange, {}, true},
      {u"[70000", spaced, SuffixRead::Syntax, {}, true},
      {u"{4}{6}", braces, SuffixRead::Read, {false, 4, 6}, true},
      {u"[4]{6}", braces, SuffixRead::Absent, {}, false},
      {u"[4", open, SuffixRead::Read, {true, 1, 4}, true},
      {u"[4][6", open, SuffixRead::Read, {false, 4, 6}, true},
      {u"[4", {}, SuffixRead::Syntax, {}, true},
      {u"[ ][1 2]", loose, SuffixRead::Read, {false, 0, 12}, true},
      {u"[1 2]", spaced, SuffixRead::Syntax, {}, false},
      {u"[x]", loose, SuffixRead::Syntax, {}, false},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.text);
    ArrayDimensions dimensions;
    const std::string name(c.text.begin(), c.text.end());
    EXPECT_EQ(ReadArraySuffix(cursor, c.rules, dimensions), c.read) << name;
    // Only a suffix that was read has dimensions and an end to compare; in the other rows those
    // two columns play no part.
    if (c.read == SuffixRead::Read) {
      EXPECT_EQ(dimensions.oneDimension, c.dimensions.oneDimension) << name;
      EXPECT_EQ(dimensions.rows, c.dimensions.rows) << name;
      EXPECT_EQ(dimensions.columns, c.dimensions.columns) << name;
      EXPECT_EQ(cursor.AtEnd(), c.atEnd) << name;
    }
  }
}

TEST(TextCursor, ReadsBitAndStringLengthSuffixes) {
  DotSuffix suffix;
  TextCursor bit(u".15");
  EXPECT_EQ(ReadDotSuffix(bit, {}, u"HL", suffix), SuffixRead::Read);
  EXPECT_EQ(suffix.number, 15u);
  EXPECT_EQ(suffix.letter, 0);
  // A is still a hex digit but L is not, so the number ends at 0x1A and L is taken as the letter.
  TextCursor text(u".1AL");
  EXPECT_EQ(ReadDotSuffix(text, {.base = 16}, u"HL", suffix), SuffixRead::Read);
  EXPECT_EQ(suffix.number, 0x1Au);
  EXPECT_EQ(suffix.letter, u'L');
  EXPECT_TRUE(text.AtEnd());
  TextCursor none(u"[1]");
  EXPECT_EQ(ReadDotSuffix(none, {}, u"", suffix), SuffixRead::Absent);
  // The dot commits the reader: a letter with no number before it is Syntax, whereas a text
  // without the dot is Absent.
  TextCursor bad(u".H");
  EXPECT_EQ(ReadDotSuffix(bad, {}, u"H", suffix), SuffixRead::Syntax);
}

TEST(TextCursor, WritesNormalForms) {
  // With one dimension only the columns are written; the row count of 1 is left out.
  EXPECT_EQ(FormatArraySuffix({true, 1, 10}), u" [10]");
  EXPECT_EQ(FormatArraySuffix({false, 2, 5}), u" [2][5]");
  EXPECT_EQ(FormatArraySuffix({false, 2, 5}, {.blankBefore = false}), u"[2][5]");
  EXPECT_EQ(FormatArraySuffix({false, 2, 5}, {.blankBetween = true}), u" [2] [5]");
  EXPECT_EQ(FormatArraySuffix({false, 2, 5}, {.blankBefore = false, .open = u'{', .close = u'}'}), u"{2}{5}");
  EXPECT_EQ(DecimalText(0), u"0");
  // One more than 32 bits can hold, so a narrowing to 32 bits would show as 0.
  EXPECT_EQ(DecimalText(4294967296ull), u"4294967296");
}

TEST(TextCursor, BlanksAndCase) {
  // By default only spaces go and the tab stays.
  EXPECT_EQ(WithoutBlanks(u" a\tb c "), u"a\tbc");
  EXPECT_EQ(WithoutBlanks(u" a\tb c ", Blanks::SpaceAndTab), u"abc");
  EXPECT_EQ(WithoutBlanks(u" a\r\nb\vc\f", Blanks::AnyWhiteSpace), u"abc");
  EXPECT_EQ(UpperAscii(u"h4001a.b\u00e9"), u"H4001A.B\u00e9");
}

}  // namespace
