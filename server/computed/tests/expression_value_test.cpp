// Expression values: promotion on assignment, readings and text forms, negation with
// widening, conversions of doubles out of range, and the serialised form.
#include "server/computed/expression_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using V = CExpressionValue;

V Short(std::int16_t value) {
  V v;
  v.SetShort(value);
  return v;
}

TEST(ExpressionValueTest, AssignmentRaisesTheTypeButNeverLowersIt) {
  V value = Short(5);
  EXPECT_EQ(value.GetType(), V::kShort);
  value.SetDouble(2.5);
  EXPECT_EQ(value.GetType(), V::kDouble);
  EXPECT_EQ(value.AsDouble(), 2.5);

  // A lower type assigned to a Double is converted to it: the Short 5 is held as 5.0, then true as
  // 1.0. Code that needs a narrower type has to start from a fresh value or call ChangeType.
  V wide;
  wide.SetDouble(1);
  wide.SetShort(5);
  EXPECT_EQ(wide.GetType(), V::kDouble);
  EXPECT_EQ(wide.AsDouble(), 5.0);
  wide.SetBoolean(true);
  EXPECT_EQ(wide.AsDouble(), 1.0);
}

TEST(ExpressionValueTest, ReadingsFollowTheSignednessOfTheType) {
  V along;
  along.SetLong(-5);
  EXPECT_EQ(along.AsDouble(), -5.0);
  EXPECT_EQ(along.AsFloat(), -5.0f);
  V dword;
  // All 32 bits are set, so the signed reading is -1 while the double keeps the unsigned value.
  dword.SetDWord(4294967295u);
  EXPECT_EQ(dword.AsDouble(), 4294967295.0);
  EXPECT_EQ(dword.AsInt32(), -1);
  V word;
  word.SetWord(40000);
  EXPECT_EQ(word.AsInt32(), 40000);
  // 40000 does not fit 16 signed bits and wraps to 40000 - 65536 = -25536.
  EXPECT_EQ(word.AsInt16(), static_cast<std::int16_t>(40000));
  V ch;
  ch.SetChar(-3);
  EXPECT_EQ(ch.AsInt32(), -3);
  EXPECT_TRUE(ch.AsBoolean());
}

TEST(ExpressionValueTest, TextForms) {
  struct Case {
    V value;
    const char16_t* text;
  };
  V dbl, flt, boolean, byte, str;
  dbl.SetDouble(1234567.891);
  // The float nearest to 0.1 is about 0.10000000149, which ten significant digits show as
  // 0.1000000015.
  flt.SetFloat(0.1f);
  boolean.SetBoolean(false);
  byte.SetByte(200);
  str.SetString(u"x y");
  Case cases[] = {{dbl, u"1234567.891"}, {flt, u"0.1000000015"}, {boolean, u"False"},
                  {byte, u"200"},        {Short(-7), u"-7"},     {str, u"x y"}};
  for (Case& c : cases) EXPECT_EQ(CString(c.value.AsText()), CString(c.text));
}

TEST(ExpressionValueTest, StringsReadTheirLeadingNumber) {
  // Reading stops at the first character that cannot belong to the number, and a text without a
  // leading number reads as 0 and therefore as false.
  V mixed, letters;
  mixed.SetString(u"12abc");
  letters.SetString(u"abc");
  EXPECT_TRUE(mixed.AsBoolean());
  EXPECT_EQ(mixed.AsInt32(), 12);
  EXPECT_EQ(letters.AsInt32(), 0);
  EXPECT_FALSE(letters.AsBoolean());
  // Setting a text on a Short raises it to a string; the leading blank is skipped and the fraction
  // dropped, so 2.75 reads as 2.
  V number = Short(1);
  number.SetString(u" 2.75");
  EXPECT_EQ(number.AsInt32(), 2);
}

TEST(ExpressionValueTest, NegationWidens) {
  struct Case {
    V value;
    V::Type type;
    double negated;
  };
  V byte, word, dword, along, ch;
  byte.SetByte(200);
  word.SetWord(40000);
  dword.SetDWord(5);
  along.SetLong(std::numeric_limits<std::int32_t>::min());
  ch.SetChar(-128);
  // The new type depends on the old type, not on the value: a DWord becomes a Double even for 5.
  // Signed types keep their type, so their smallest value, which has no positive counterpart,
  // stays as it is: -(-32768) remains -32768 in a Short.
  Case cases[] = {{byte, V::kShort, -200},          {word, V::kLong, -40000},
                  {dword, V::kDouble, -5},          {Short(-32768), V::kShort, -32768},
                  {along, V::kLong, -2147483648.0}, {ch, V::kChar, -128}};
  for (Case& c : cases) {
    c.value.Negate();
    EXPECT_EQ(c.value.GetType(), c.type);
    EXPECT_EQ(c.value.AsDouble(), c.negated);
  }
}

TEST(ExpressionValueTest, DoublesOutOfRangeTakeTheNearestLimit) {
  struct Case {
    double value;
    V::Type type;
    double expected;
  };
  // Conversion cuts towards zero (-1.9 gives -1), stops at the limits of the target type and turns
  // NaN into 0. A plain C++ cast would be undefined for the values out of range.
  const Case cases[] = {
      {3e10, V::kLong, 2147483647.0}, {-3e10, V::kLong, -2147483648.0}, {NAN, V::kLong, 0},
      {3e9, V::kDWord, 3e9},          {1e12, V::kDWord, 4294967295.0},  {-1.9, V::kShort, -1},
  };
  for (const Case& c : cases) {
    V value;
    value.SetDouble(c.value);
    // Unlike the setters, ChangeType can lower the type.
    value.ChangeType(c.type);
    EXPECT_EQ(value.GetType(), c.type);
    EXPECT_EQ(value.AsDouble(), c.expected) << c.value;
  }
  // Assigning 1e300 to a Long raises it to Double, so no limit is applied; DoubleToInt32 does
  // apply one.
  V integer = Short(0);
  integer.SetLong(0);
  integer.SetDouble(1e300);
  EXPECT_EQ(integer.GetType(), V::kDouble);
  EXPECT_EQ(nx::computed::DoubleToInt32(1e300), std::numeric_limits<std::int32_t>::max());
}

TEST(ExpressionValueTest, SerialisedFormsRoundTrip) {
  V dbl, empty, two;
  dbl.SetDouble(-2.5);
  empty.SetString(u"");
  two.SetString(u"ab");
  struct Case {
    V value;
    std::size_t size;
  };
  // Numbers take 14 bytes whatever their type, the Short as well as the Double, while a string's
  // size grows with its text.
  Case cases[] = {{dbl, 14}, {empty, 10}, {two, 15}, {Short(7), 14}};
  for (Case& c : cases) {
    ASSERT_EQ(c.value.GetSerialisedSize(), c.size);
    std::vector<std::uint8_t> bytes(c.size);
    c.value.Serialise(bytes.data());
    V back;
    EXPECT_EQ(back.Deserialise(bytes.data(), bytes.size()), c.size);
    EXPECT_EQ(back.GetType(), c.value.GetType());
    EXPECT_EQ(CString(back.AsText()), CString(c.value.AsText()));
    // A buffer one byte short must throw instead of being read past its end.
    EXPECT_THROW(back.Deserialise(bytes.data(), bytes.size() - 1), std::runtime_error);
  }
  // Texts with one byte per character are accepted too: these 13 bytes read as "hi", where a
  // two-character string saved by Serialise takes 15.
  const std::uint8_t codePage[] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 'h', 'i'};
  V narrow;
  EXPECT_EQ(narrow.Deserialise(codePage, sizeof codePage), sizeof codePage);
  EXPECT_EQ(CString(narrow.AsText()), CString(u"hi"));
  // The buffer has the full 14 bytes of a number, so its length is not what makes the read throw.
  const std::uint8_t badType[14] = {0, 0, 42};
  EXPECT_THROW(narrow.Deserialise(badType, sizeof badType), std::runtime_error);
}

}  // namespace
