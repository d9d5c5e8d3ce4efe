// Configured queries: one read-only SELECT or nothing, and the table a SELECT reads.
#include "common/odbc/select_text.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::odbc {
namespace {

// Cuts each code unit to one char, which is enough for the ASCII samples here; the result only
// labels failures.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A semicolon passes only as the last thing but blanks, so a second one is refused, and so is one
// inside a literal or a comment. Words such as update or drop do not count inside quotes or
// comments, while an unclosed literal or comment refuses the text.
TEST(SelectText, OnlyOneReadingStatementPasses) {
  struct Case {
    const char16_t* sql;
    bool single;
  } const cases[] = {
      {u"SELECT * FROM orders", true},
      {u"  select a, b from t where c = 'x y';  ", true},
      {u"select \"a\" from t -- trailing comment", true},
      {u"select 1 /* ; */", false},
      {u"select 1 /* drop */", true},
      {u"select 'a;b' from t", false},
      {u"select 1 drop table t", false},
      {u"select \"update\" from t", true},
      {u"select 1; drop table y", false},
      {u"select 1;; ", false},
      {u"select '\\'' ; drop table t; '", false},
      {u"select * into copy from t", false},
      {u"update t set a = 1", false},
      {u"with x as (select 1) delete from t", false},
      {u"select 'open", false},
      {u"select 1 /* open", false},
      {u"", false},
      {u"selector from t", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSingleSelect(c.sql), c.single) << Narrow(c.sql);
}

// A name is expected only when the outer FROM has one plain table: a join, a comma, a derived
// table, DISTINCT or GROUP BY gives an empty name, but a subquery in WHERE does not matter. Quotes
// and brackets are stripped and reported through the flag.
TEST(SelectText, TableOfASingleTableSelect) {
  struct Case {
    const char16_t* sql;
    const char16_t* table;
    bool quoted;
  } const cases[] = {
      {u"SELECT * FROM Orders", u"Orders", false},
      {u"select a from \"Order Lines\" where b = 1", u"Order Lines", true},
      {u"select a from [t] x", u"t", true},
      {u"select a from t, u", u"", false},
      {u"select a from t join u on t.a = u.a", u"", false},
      {u"select x.a from t x join u y on x.a = y.a", u"", false},
      {u"select a from t x, u y", u"", false},
      {u"select a from t where b in (select c from u)", u"t", false},
      {u"select distinct a from t", u"", false},
      {u"select count(*) from t group by a", u"", false},
      {u"select a from (select 1) s", u"", false},
      {u"select 1", u"", false},
  };
  for (const Case& c : cases) {
    const SelectedTableName table = SelectedTable(c.sql);
    EXPECT_EQ(table.name, c.table) << Narrow(c.sql);
    // Checked for the rows without a table too, so an empty name must come with the flag unset.
    EXPECT_EQ(table.quoted, c.quoted) << Narrow(c.sql);
  }
}

}  // namespace
}  // namespace nx::odbc
