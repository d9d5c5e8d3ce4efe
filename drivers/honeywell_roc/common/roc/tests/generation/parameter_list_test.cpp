// The parameter list's data file: rows as they are written, bit rows, and every kind of bad
// line refused with its number while the others stay.
#include "drivers/honeywell_roc/common/roc/generation/parameter_list.h"

#include <gtest/gtest.h>

namespace nx::roc {
namespace {

// A row is the point type, parameter with an optional tenth, access, data type and name. Quotes
// hold a field with spaces together, as in "Bit 7", and a # after the last field starts a comment.
TEST(ParameterListTest, LoadsRowsInTheirOrder) {
  const auto loaded = LoadParameterList(R"(# comment
row 0 1.0 R/W TLP "Data 1"
row 46 54.1 R/O BIT "Low Alarm"   # a bit row
row 12 8 R/W DT6 "Time: Seconds, Minutes, Hour, Day, Month, Year"
row 1 3.8 R/W "Bit 7" "Mode"
)");
  EXPECT_TRUE(loaded.problems.empty());
  ASSERT_EQ(loaded.rows.size(), 4u);
  EXPECT_EQ(loaded.rows[0].pointType, 0);
  EXPECT_EQ(loaded.rows[0].name, u"Data 1");
  // The list has no field for a description, so the name serves as both.
  EXPECT_EQ(loaded.rows[0].description, u"Data 1");
  EXPECT_EQ(loaded.rows[0].parameter, 1);
  EXPECT_EQ(loaded.rows[0].tenth, 0);
  EXPECT_EQ(loaded.rows[1].parameter, 54);
  EXPECT_EQ(loaded.rows[1].tenth, 1);
  EXPECT_EQ(loaded.rows[1].access, u"R/O");
  EXPECT_EQ(loaded.rows[2].name, u"Time: Seconds, Minutes, Hour, Day, Month, Year");
  // Written as a bare 8 in the file: without a decimal the tenth is 0.
  EXPECT_EQ(loaded.rows[2].parameter, 8);
  EXPECT_EQ(loaded.rows[3].dataType, u"Bit 7");
  // Kept as written, counted from 1, so 3.8 goes with "Bit 7".
  EXPECT_EQ(loaded.rows[3].tenth, 8);
}

TEST(ParameterListTest, RefusesBadLinesAndKeepsTheOthers) {
  const auto loaded = LoadParameterList(
      "row 0 1.0 R/W TLP \"Data 1\"\n"
      "point 0 0xFFFF\n"                     // 2: another record
      "row 0 1.0 R/W TLP\n"                  // 3: a field short
      "row 256 1.0 R/W TLP \"x\"\n"          // 4: point type
      "row 0 256.0 R/W TLP \"x\"\n"          // 5: parameter
      "row 0 1.25 R/W TLP \"x\"\n"           // 6: two decimals
      "row 0 .5 R/W TLP \"x\"\n"             // 7: no whole part
      "row 0 1.0 RW TLP \"x\"\n"             // 8: access
      "row 0 1.0 R/W TLP \"\"\n"             // 9: no name
      "row 0 1.0 R/W TLP \"open\n"           // 10: a quote left open
      "row 0 2.0 R/W TLP \"Data 2\" more\n"  // 11: a field more
      "row 0 2.0 R/W TLP \"Data\x01 2\"\n"   // 12: a control character
      "row 0 3.0 R/O UINT8 \"Data 3\"\n");
  ASSERT_EQ(loaded.rows.size(), 2u);
  EXPECT_EQ(loaded.rows[1].name, u"Data 3");
  std::vector<int> lines;
  for (const TableProblem& p : loaded.problems) {
    lines.push_back(p.line);
    // The wording is left open, but a refusal without a reason fails.
    EXPECT_FALSE(p.reason.empty());
  }
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// These parsers serve texts read from a database column, where numbers may come as inexact
// decimals. They are therefore more lenient than the list loader, which refuses a second decimal.
TEST(ParameterRowsTest, NumbersAndTypeTexts) {
  struct Case {
    std::u16string_view text;
    std::optional<std::pair<int, int>> number;
  };
  // The value is rounded to the nearest tenth: 54.29999 gives 54 and 3. The whole part ends at
  // 255, so 255.8 passes and 256 does not. "nan" needs its own row, since comparisons with it are
  // false and a plain range test could let it through.
  const Case numbers[] = {{u"54.3", {{54, 3}}},     {u"8", {{8, 0}}},       {u"12.0", {{12, 0}}},
                          {u"54.29999", {{54, 3}}}, {u"255.8", {{255, 8}}}, {u"256", std::nullopt},
                          {u"-1", std::nullopt},    {u"x", std::nullopt},   {u"", std::nullopt},
                          {u"nan", std::nullopt}};
  for (const Case& c : numbers) {
    const auto parsed = ParseParameterNumber(c.text);
    // Has to stop the test on a mismatch, because the next step dereferences the expected number.
    ASSERT_EQ(parsed.has_value(), c.number.has_value()) << std::string(c.text.begin(), c.text.end());
    if (parsed) {
      EXPECT_EQ(std::pair(parsed->parameter, parsed->tenth), *c.number);
    }
  }
  // Case does not matter, and "Bit 5" counts as a bit like "BIT". A text that is not known, such
  // as UNIT16 or an empty one, gives DATATYPE_DEFAULT and not an error.
  const std::pair<std::u16string_view, DATATYPE> types[] = {
      {u"BIT", DATATYPE_BOOLEAN},    {u"Bit 5", DATATYPE_BOOLEAN},   {u"fl", DATATYPE_FLOAT},
      {u"TLP", DATATYPE_DWORD},      {u"UINT32", DATATYPE_DWORD},    {u"BIN", DATATYPE_BYTE},
      {u"UINT8", DATATYPE_BYTE},     {u"AC10", DATATYPE_STRING},     {u"DT6", DATATYPE_DATE},
      {u"TIME", DATATYPE_DATE},      {u"HOURMINUTE", DATATYPE_BYTE}, {u"INT16", DATATYPE_SHORT},
      {u"INT8", DATATYPE_CHAR},      {u"UINT16", DATATYPE_WORD},     {u"INT32", DATATYPE_LONG},
      {u"UNIT16", DATATYPE_DEFAULT}, {u"", DATATYPE_DEFAULT},
  };
  for (const auto& [text, type] : types) EXPECT_EQ(DataTypeOfText(text), type) << std::string(text.begin(), text.end());
}

}  // namespace
}  // namespace nx::roc
