// The naming and typing rules of generated tags.
#include <gtest/gtest.h>

#include "drivers/dbsim/odbc_common/tag_generation.h"

namespace nx::odbc_common {
namespace {

// Runs of replaced characters are not collapsed: each character that is neither a letter nor a
// digit gives one underscore, so the name keeps its length. In the first case the space and the
// bracket before 01 become two underscores, and all 22 characters stay 22.
TEST(GenerationRules, NamesKeepLettersAndDigitsOnly) {
  EXPECT_EQ(SanitizedName(u"Orders [01].Unit Price"), u"Orders__01__Unit_Price");
  EXPECT_EQ(SanitizedName(u"A-1"), u"A_1");
  EXPECT_EQ(SanitizedName(u"B.2"), u"B_2");
  EXPECT_EQ(SanitizedName(u""), u"");
}

// The codes -4, -3, -2 and -11 are unsupported and pair with DATATYPE_DEFAULT. Code 0 still counts
// as supported and reads as a string.
TEST(GenerationRules, SqlTypesToDataTypes) {
  const struct {
    int sqlType;
    DATATYPE type;
    bool supported;
  } cases[] = {
      {-7, DATATYPE_BOOLEAN, true},  {-6, DATATYPE_BYTE, true},      {4, DATATYPE_LONG, true},
      {5, DATATYPE_LONG, true},      {7, DATATYPE_FLOAT, true},      {6, DATATYPE_DOUBLE, true},
      {8, DATATYPE_DOUBLE, true},    {9, DATATYPE_DATE, true},       {11, DATATYPE_DATE, true},
      {-4, DATATYPE_DEFAULT, false}, {-3, DATATYPE_DEFAULT, false},  {-2, DATATYPE_DEFAULT, false},
      {-5, DATATYPE_STRING, true},   {2, DATATYPE_STRING, true},     {-10, DATATYPE_STRING, true},
      {0, DATATYPE_STRING, true},    {12, DATATYPE_STRING, true},    {93, DATATYPE_DATE, true},
      {91, DATATYPE_DATE, true},     {-11, DATATYPE_DEFAULT, false},
  };
  for (const auto& c : cases) {
    // The code is streamed into the message because the loop goes on after a failed row.
    EXPECT_EQ(DataTypeOfSqlType(c.sqlType), c.type) << c.sqlType;
    EXPECT_EQ(IsSupportedColumnType(c.sqlType), c.supported) << c.sqlType;
  }
}

}  // namespace
}  // namespace nx::odbc_common
