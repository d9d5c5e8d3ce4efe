// The append recordset of a log group: the table's columns that the group's aliases
// resolved, a new record whose columns are set one by one from the items' values, and an
// insert of exactly the columns set, prepared at the first insert and reused while the
// same columns are set. Opening only describes the table: its cursor is closed at once and
// no row is read, so that an open recordset holds no lock on the table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/odbc/statement.h"
#include "platform/com/variant.h"
#include "platform/win/time.h"

namespace nx::tablogger {

class CLogRecordset {
 public:
  // `table` may be qualified ("schema.table"), `columns` are the table's column names by
  // ordinal, `quote` the driver's identifier quote. The connection must outlive the recordset.
  CLogRecordset(nx::odbc::Connection& connection, std::u16string table, std::vector<std::u16string> columns,
                std::u16string quote);

  bool Open();
  bool IsOpen() const { return m_open; }
  void Close();
  // False on a read-only data source.
  bool CanAppend();

  void AddNew();
  enum class SetResult { kSet, kNoColumn, kNotConverted };
  // Sets a column by ordinal from a value, converted to the column's SQL type. A value that
  // does not convert (or does not fit the column) leaves the column as it was.
  SetResult SetValue(int32_t ordinal, const VARIANT& value, int16_t sqlType);
  bool SetTimestamp(int32_t ordinal, const FILETIME& time);
  // Inserts the new record; a record with no column set inserts nothing.
  bool Update();

  const std::u16string& LastError() const { return m_lastError; }

 private:
  // A table's name may be qualified by its schema ("schema.table"): each part is quoted.
  bool Quoted(const std::u16string& name, bool qualified, std::u16string& quoted);

  nx::odbc::Connection& m_connection;
  std::u16string m_table;
  std::vector<std::u16string> m_columns;
  std::u16string m_quote;
  bool m_open = false;
  std::map<int32_t, nx::odbc::Parameter> m_record;
  std::vector<int32_t> m_preparedColumns;
  std::unique_ptr<nx::odbc::Statement> m_insert;
  std::u16string m_lastError;
};

// A value as the parameter for a column of the SQL type: text for character columns,
// Boolean, whole numbers within the column's range, real numbers, and timestamps from dates;
// empty values give NULL. False when the value does not convert.
bool ToParameter(const VARIANT& value, int16_t sqlType, nx::odbc::Parameter& parameter);
nx::odbc::Parameter ToParameter(const FILETIME& time);

}  // namespace nx::tablogger
