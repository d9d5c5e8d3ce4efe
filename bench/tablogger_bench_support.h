// What the data logger's benchmarks share: a table made for a wide group's data map (on
// SQLite, which is no kind the logger makes tables for, with the statement written for
// PostgreSQL, whose type names it takes), and the plain loop the groups are measured
// against: the prepared insert of the group's columns through the same driver into the same
// table, one row per statement, committed every so many rows.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/statement.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/create_table.h"

namespace nx::tablogger::bench {

inline std::u16string TableName(const CConfigLogGroup& group) { return static_cast<const WCHAR*>(group.TableName); }

// Makes the group's table afresh; with a key, a generated "id" that numbers the rows in order.
inline bool MakeTable(nx::odbc::Connection& connection, const CConfigLogGroup& group, bool withKey) {
  CreateTableStatements statements;
  CString reason;
  auto aliases = group.TableAliases;
  if (!BuildCreateTable(DBMS_POSTGRESQL, group.TableName, aliases, withKey, u"\"", statements, reason)) return false;
  connection.Execute(u"DROP TABLE IF EXISTS \"" + TableName(group) + u"\"");
  return connection.Execute(statements.createTable);
}

// Rows per second of the plain loop: `rows` rows of the group's value, quality and timestamp
// columns, a commit every `rowsPerCommit` rows (0: in automatic commit).
inline double PlainInsertRowsPerSecond(const CConfigLogGroup& group, const std::u16string& dataSource, int rows,
                                       int rowsPerCommit) {
  nx::odbc::Connection connection;
  if (!connection.Open({dataSource, u"postgres", u"", 5})) return 0;
  std::u16string names;
  std::u16string markers;
  std::vector<nx::odbc::Parameter> values;
  for (const auto& [key, alias] : group.TableAliases) {
    for (const CConfigColumnAlias* column : {&alias.Value, &alias.Quality, &alias.Timestamp}) {
      if (column->ColumnHeader.IsEmpty()) continue;
      names +=
          (names.empty() ? u"\"" : u", \"") + std::u16string(static_cast<const WCHAR*>(column->ColumnHeader)) + u"\"";
      markers += markers.empty() ? u"?" : u", ?";
      values.push_back(column == &alias.Timestamp ? nx::odbc::Parameter::OfTimestamp({2026, 6, 1, 12, 0, 0, 0})
                                                  : nx::odbc::Parameter::OfInteger(192));
    }
  }
  nx::odbc::Statement insert(connection);
  if (!insert.Prepare(u"INSERT INTO \"" + TableName(group) + u"\" (" + names + u") VALUES (" + markers + u")"))
    return 0;
  if (rowsPerCommit > 0 && !connection.BeginTransaction()) return 0;
  const auto start = std::chrono::steady_clock::now();
  for (int row = 1; row <= rows; ++row) {
    if (!insert.Execute(values)) return 0;
    if (rowsPerCommit > 0 && (row % rowsPerCommit == 0 || row == rows) && !connection.FinishTransaction(true)) return 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (rowsPerCommit > 0) connection.EndTransaction(true);
  return rows / seconds;
}

}  // namespace nx::tablogger::bench
