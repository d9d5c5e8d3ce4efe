// The parameters of a prepared statement bound to buffers of their own that stay in place
// from one run to the next: a run whose values fit the binding (the same kind in each
// column, text no longer than its room) only copies them in, and only one that does not fit
// binds again. Only the layer's own sources use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/odbc/handles.h"
#include "common/odbc/statement.h"

namespace nx::odbc::detail {

class BoundParameters {
 public:
  // Binds the statement's markers for the row's values, unless the binding in place fits
  // them already, and copies the values in; the driver's result of a bind that failed.
  SQLRETURN Set(SQLHSTMT statement, const std::vector<Parameter>& row);
  // The binding is gone (the statement's parameters were reset).
  void Forget() { m_columns.clear(); }

 private:
  // One marker's buffer: its kind, its room and its value's indicator.
  struct Column {
    Parameter::Kind kind = Parameter::Kind::Null;
    int16_t sqlType = 0;  // text only: the type the driver converts to (0: wide text)
    uint64_t columnSize = 0;
    int16_t decimalDigits = 0;
    std::vector<unsigned char> data;
    SQLLEN indicator = SQL_NULL_DATA;
  };
  bool Fits(const std::vector<Parameter>& row) const;
  SQLRETURN Bind(SQLHSTMT statement, const std::vector<Parameter>& row);
  static SQLRETURN BindColumn(SQLHSTMT statement, SQLUSMALLINT number, Column& column);
  static void Copy(const Parameter& value, Column& column);

  std::vector<Column> m_columns;
};

}  // namespace nx::odbc::detail
