// The append recordset of a log group: the table's columns that the group's aliases
// resolved, and an insert of exactly the columns a row sets, prepared at the first row and
// reused (with its parameters bound) while the rows set the same columns. Where the product
// takes several rows in one insert, rows that set the same columns go several at a time, in
// inserts of a power of two rows each, every one prepared once too. Opening only
// describes the table: its cursor is closed at once and no row is read, so that an open
// recordset holds no lock on the table.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/odbc/statement.h"
#include "plugins/tablogger/runtime/log_row.h"

namespace nx::tablogger {

class CLogRecordset {
 public:
  // `table` may be qualified ("schema.table"), `columns` are the table's column names by
  // ordinal, `quote` the driver's identifier quote, `rowsPerInsert` the most rows one insert
  // may hold (1 where the product takes one only). The connection must outlive the recordset.
  CLogRecordset(nx::odbc::Connection& connection, std::u16string table, std::vector<std::u16string> columns,
                std::u16string quote, size_t rowsPerInsert);

  bool Open();
  bool IsOpen() const { return m_open; }
  void Close();
  // False on a read-only data source.
  bool CanAppend();
  size_t ColumnCount() const { return m_columns.size(); }

  // Inserts the rows, in order; a row with no column set inserts nothing. False at the first
  // row that failed (the rows before it were inserted, in the caller's transaction).
  bool Insert(std::span<const LogRow* const> rows);

  const std::u16string& LastError() const { return m_lastError; }

 private:
  // A table's name may be qualified by its schema ("schema.table"): each part is quoted.
  bool Quoted(const std::u16string& name, bool qualified, std::u16string& quoted);
  // The insert of that many rows of the columns, prepared unless it is one in place; null
  // on failure.
  nx::odbc::Statement* PrepareFor(const std::vector<int32_t>& columns, size_t rows);

  nx::odbc::Connection& m_connection;
  std::u16string m_table;
  std::vector<std::u16string> m_columns;
  std::u16string m_quote;
  size_t m_rowsPerInsert;
  bool m_open = false;
  // The inserts prepared for the columns, by the rows each holds.
  std::vector<int32_t> m_preparedColumns;
  std::map<size_t, std::unique_ptr<nx::odbc::Statement>> m_inserts;
  std::u16string m_lastError;
};

}  // namespace nx::tablogger
