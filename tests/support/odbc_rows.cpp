/*
 * Runs a statement and collects its rows as text, reporting failures to the running test instead
 * of throwing.
 */
#include "tests/support/odbc_rows.h"

#include <gtest/gtest.h>

#include "common/odbc/statement.h"

namespace nx::test {

OdbcRows QueryRows(nx::odbc::Connection& connection, const std::u16string& sql) {
  OdbcRows rows;
  nx::odbc::Statement statement(connection);
  if (!statement.ExecuteDirect(sql)) {
    ADD_FAILURE() << std::string(statement.LastError().begin(), statement.LastError().end());
    return rows;
  }
  const int columns = statement.ColumnCount();
  while (statement.Fetch()) {
    auto& row = rows.emplace_back();
    // ODBC numbers columns from 1. A null and the text "NULL" look the same in the result.
    for (int column = 1; column <= columns; ++column) {
      std::u16string text;
      bool isNull = false;
      EXPECT_TRUE(statement.GetText(column, text, isNull));
      row.push_back(isNull ? u"NULL" : text);
    }
  }
  return rows;
}

}  // namespace nx::test
