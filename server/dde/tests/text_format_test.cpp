/*
 * Checks how values become CF_TEXT blocks and how poked blocks become either one text or a table
 * of doubles. Blocks are built from strings with an explicit null, since the reader drops the last
 * byte. Table cases compare the array's rows as well as its cells, because the same cells could
 * come in another shape.
 */
#include "server/dde/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/array_descriptor.h"

namespace nx::dde {
namespace {

// Copies the whole string, embedded nulls included; callers append '\0' to a std::string because a
// plain literal would be cut at its first null.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The value must already hold an array of doubles, as the data is read without a conversion.
std::vector<double> Doubles(CValue& value) {
  const auto* data = static_cast<const double*>(value.GetDataPtr());
  return {data, data + value.GetElementCount()};
}

TEST(TextFormat, WritesTheValueOrQuestionMarksWithTheNull) {
  CValue text;
  text.SetString(u"abc");
  EXPECT_EQ(WriteTextData(text, true), Bytes(std::string("abc") + '\0'));
  EXPECT_EQ(WriteTextData(text, false), Bytes(std::string("???") + '\0'));
  CValue number;
  number.SetLong(-12);
  EXPECT_EQ(WriteTextData(number, true), Bytes(std::string("-12") + '\0'));
}

TEST(TextFormat, ATextWithoutTabOrLineFeedIsTheValueAsText) {
  CValue value;
  ASSERT_TRUE(ReadTextData(Bytes(std::string("42.5") + '\0'), value));
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(value.bstrVal), u"42.5");
  // The last byte is the terminator whatever it holds.
  ASSERT_TRUE(ReadTextData(Bytes("17x"), value));
  EXPECT_EQ(std::u16string(value.bstrVal), u"17");
  EXPECT_FALSE(ReadTextData({}, value));
}

TEST(TextFormat, TablesBecomeArraysOfDoublesInReadingOrder) {
  struct Case {
    std::string text;
    VARTYPE vt;
    DWORD rows;
    std::vector<double> cells;
  };
  const Case cases[] = {
      {"1\t2\r\n3\t4\r\n", VT_ARRAY | VT_R8, 2, {1, 2, 3, 4}},
      {"1.5\t-2\n", VT_ARRAY | VT_R8, 1, {1.5, -2}},
      // No line feed: one row; text that is no number gives 0.
      {"7\tabc", VT_ARRAY | VT_R8, 1, {7, 0}},
      // Cells beyond the first row's columns are dropped, missing ones are 0.
      {"1\t2\n3\t4\t5\n", VT_ARRAY | VT_R8, 2, {1, 2, 3, 4}},
      {"1\t2\n3\n", VT_ARRAY | VT_R8, 2, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CValue value;
    // In "1\t2\r\n3\t4\r\n" two line feeds give two rows and the first row's tab gives two
    // columns; strtod stops at each carriage return.
    ASSERT_TRUE(ReadTextData(Bytes(c.text + '\0'), value));
    ASSERT_EQ(value.vt, c.vt);
    EXPECT_EQ(CArrayDescriptor::FromSafeArray(value.parray)->GetRows(), c.rows);
    EXPECT_EQ(Doubles(value), c.cells);
  }
}

// One line feed and no tab make 1 x 1 cells, which the reader keeps as text.
TEST(TextFormat, OneCellWithALineFeedIsStillText) {
  CValue value;
  ASSERT_TRUE(ReadTextData(Bytes(std::string("9\r\n") + '\0'), value));
  EXPECT_EQ(value.vt, VT_BSTR);
}

}  // namespace
}  // namespace nx::dde
