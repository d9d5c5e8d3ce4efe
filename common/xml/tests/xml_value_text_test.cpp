/*
 * Pins how C++ values become XML text through ValueText and how TextValue turns text back into a
 * requested type. The two are not exact inverses: 0.0000001 is written with six decimals as
 * 0.000000, so its value is lost. Reading has no error result, and text without a usable value
 * gives false, 0 or a null character.
 */
#include "common/xml/xml_value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using nx::xml::TextValue;
using nx::xml::ValueText;

TEST(XmlValueTextTest, ValuesAreWrittenAsTheirText) {
  EXPECT_EQ(ValueText(true), u"true");
  EXPECT_EQ(ValueText(false), u"false");
  EXPECT_EQ(ValueText(std::uint32_t{4294967295u}), u"-1") << "32-bit values print as signed";
  // A char32_t takes the 32-bit number route, not the character one: 2147483648 - 4294967296 =
  // -2147483648.
  EXPECT_EQ(ValueText(char32_t{0x80000000u}), u"-2147483648");
  EXPECT_EQ(ValueText(-7), u"-7");
  EXPECT_EQ(ValueText(std::uint8_t{255}), u"255") << "unsigned 8-bit is zero-extended";
  EXPECT_EQ(ValueText(std::uint16_t{65535}), u"65535") << "unsigned 16-bit is zero-extended";
  EXPECT_EQ(ValueText(std::int16_t{-2}), u"-2") << "signed 16-bit is sign-extended";
  EXPECT_EQ(ValueText('A'), u"A");
  EXPECT_EQ(ValueText('\xE9'), u"\u00E9") << "a char is a Windows-1252 character";
  EXPECT_EQ(ValueText(1.5), u"1.500000");
  EXPECT_EQ(ValueText(0.0000001), u"0.000000");
  EXPECT_EQ(ValueText(-2.25f), u"-2.250000");
}

TEST(XmlValueTextTest, OnlyTheExactTextTrueIsTrue) {
  struct Case {
    const char16_t* text;
    bool want;
  };
  // The one accepted spelling is the one ValueText(true) writes, so a written bool reads back
  // unchanged.
  const Case cases[] = {{u"true", true}, {u"1", false}, {u"TRUE", false}, {u" true", false}, {u"", false}};
  for (const auto& c : cases) EXPECT_EQ(TextValue<bool>(c.text), c.want) << std::u16string(c.text).size();
}

TEST(XmlValueTextTest, IntegersAreReadLeniently) {
  EXPECT_EQ(TextValue<int>(u"  42abc"), 42) << "leading spaces, digits up to another character";
  EXPECT_EQ(TextValue<int>(u"+17"), 17);
  EXPECT_EQ(TextValue<int>(u"abc"), 0) << "no number reads as 0";
  EXPECT_EQ(TextValue<int>(u""), 0);
  EXPECT_EQ(TextValue<int>(u"99999999999"), 2147483647) << "out of range gives the 32-bit limit";
  // This undoes the signed printing: 4294967295 is written as -1 and comes back as 4294967295.
  EXPECT_EQ(TextValue<unsigned>(u"-1"), 4294967295u) << "-1 read into an unsigned 32-bit value";
  EXPECT_EQ(TextValue<char32_t>(u"-1"), char32_t{0xFFFFFFFFu});
  // Narrow types are cut, not limited to their own range: 70000 - 65536 = 4464, rather than 32767.
  EXPECT_EQ(TextValue<std::int16_t>(u"70000"), std::int16_t{4464}) << "cut to 16 bits";
  EXPECT_EQ(TextValue<std::uint8_t>(u"-1"), std::uint8_t{255}) << "cut to 8 bits";
  EXPECT_EQ(TextValue<std::uint16_t>(u"65536"), std::uint16_t{0});
}

TEST(XmlValueTextTest, CharactersAndNumbersReadBack) {
  EXPECT_EQ(TextValue<char>(u"\u00E9t\u00E9"), '\xE9') << "the first character, in Windows-1252";
  EXPECT_EQ(TextValue<char>(u""), '\0');
  EXPECT_DOUBLE_EQ(TextValue<double>(u"1.500000"), 1.5);
  EXPECT_DOUBLE_EQ(TextValue<double>(u" -2.5e3x"), -2500.0);
  EXPECT_DOUBLE_EQ(TextValue<double>(u"abc"), 0.0);
  EXPECT_FLOAT_EQ(TextValue<float>(u"0.25"), 0.25f);
  // 1e39 fits a double but exceeds the largest float, about 3.4e38.
  EXPECT_EQ(TextValue<float>(u"1e39"), std::numeric_limits<float>::infinity()) << "beyond float's range";
  EXPECT_EQ(TextValue<float>(u"-1e39"), -std::numeric_limits<float>::infinity());
  // Only the first 255 characters count: digits beyond them are not read.
  const std::u16string longNumber = u"1" + std::u16string(254, u'0') + u"123";
  EXPECT_DOUBLE_EQ(TextValue<double>(longNumber.c_str()), 1e254);
}

}  // namespace
