// The rows a log group writes: each one the columns it sets, by ordinal, and their values as
// statement parameters, built column by column from the items' values (converted to their
// columns' SQL types when the row is taken, so that a value that does not convert is found
// before anything reaches the database).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "common/odbc/statement.h"
#include "platform/com/variant.h"
#include "platform/win/time.h"

namespace nx::tablogger {

struct LogRow {
  std::vector<int32_t> columns;  // increasing
  std::vector<nx::odbc::Parameter> values;
};

class LogRowBuilder {
 public:
  // A row of a table with that many columns.
  explicit LogRowBuilder(size_t columnCount) : m_columnCount(columnCount) {}

  enum class SetResult { kSet, kNoColumn, kNotConverted };
  // Sets a column by ordinal from a value, converted to the column's SQL type. A value that
  // does not convert (or does not fit the column) leaves the column as it was.
  SetResult SetValue(int32_t ordinal, const VARIANT& value, int16_t sqlType);
  bool SetTimestamp(int32_t ordinal, const FILETIME& time);
  // The row of the columns set since the last one; the builder starts an empty row.
  LogRow Take();

 private:
  bool HasColumn(int32_t ordinal) const { return ordinal >= 0 && static_cast<size_t>(ordinal) < m_columnCount; }

  size_t m_columnCount;
  std::map<int32_t, nx::odbc::Parameter> m_record;
};

// A value as the parameter for a column of the SQL type: text for character columns,
// Boolean, whole numbers within the column's range, real numbers, and timestamps from dates;
// empty values give NULL. False when the value does not convert.
bool ToParameter(const VARIANT& value, int16_t sqlType, nx::odbc::Parameter& parameter);
nx::odbc::Parameter ToParameter(const FILETIME& time);

}  // namespace nx::tablogger
