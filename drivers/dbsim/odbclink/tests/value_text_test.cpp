// Column texts read as dates, by their length.
#include "drivers/dbsim/odbc_common/value_text.h"

#include <gtest/gtest.h>

#include "drivers/dbsim/odbclink/tests/ole_dates.h"

namespace nx::odbc_common {
namespace {

using test::OleDate;

// Lengths 10, 19 and 23 read as a date, with or without a time, and 8 and 12 as a time alone.
// Fractions are dropped, not rounded: .999 leaves second 5. The text with the T has 16 characters
// and gives the zero date, 1899-12-30.
TEST(ColumnTextToDate, ByLength) {
  struct Case {
    const char16_t* text;
    double date;
  } const cases[] = {
      {u"2004-03-15", OleDate(2004, 3, 15, 0, 0, 0)},
      {u"2004-03-15 08:30:05", OleDate(2004, 3, 15, 8, 30, 5)},
      {u"2004-03-15 08:30:05.250", OleDate(2004, 3, 15, 8, 30, 5)},
      {u"08:30:05", OleDate(1899, 12, 30, 8, 30, 5)},
      {u"08:30:05.999", OleDate(1899, 12, 30, 8, 30, 5)},
      {u"2004-03-15T08:30", OleDate(1899, 12, 30, 0, 0, 0)},
      {u"", OleDate(1899, 12, 30, 0, 0, 0)},
      {u"abcd-ef-gh", OleDate(1899, 12, 30, 0, 0, 0)},  // no valid date: the zero date
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ColumnTextToDate(c.text), c.date);
}

}  // namespace
}  // namespace nx::odbc_common
