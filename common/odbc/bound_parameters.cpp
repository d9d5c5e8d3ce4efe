/*
 * Runs a prepared statement's parameters through buffers that ODBC reads when the statement is
 * executed. Set asks Fits whether the present binding can take the row, calls Bind if not, and
 * then copies the values in. Bind gives the driver the addresses of each column's data and
 * indicator, so m_columns must stay in place until execution is over. Forget has to follow any
 * outside reset of the parameters, or Fits would trust a binding that is gone.
 */
#include "common/odbc/bound_parameters.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace nx::odbc::detail {
namespace {

// Text gets room for at least this many characters, and for the next power of two when it
// outgrows its room, so that longer texts seldom bind again.
constexpr std::size_t kMinTextCharacters = 32;

// The extra character is the terminator: 32 characters take 66 bytes with a two-byte SQLWCHAR.
std::size_t TextBytes(std::size_t characters) { return (characters + 1) * sizeof(SQLWCHAR); }

std::size_t BytesOf(const Parameter& value) {
  switch (value.kind) {
    case Parameter::Kind::Integer:
      return sizeof(SQLBIGINT);
    case Parameter::Kind::Double:
      return sizeof(SQLDOUBLE);
    case Parameter::Kind::Timestamp:
      return sizeof(SQL_TIMESTAMP_STRUCT);
    case Parameter::Kind::Text:
      // 33 characters get room for 64, while 32 or fewer get 32.
      return TextBytes(std::bit_ceil(std::max(value.text.size(), kMinTextCharacters)));
    case Parameter::Kind::Bit:
    case Parameter::Kind::Null:
      break;
  }
  // One byte serves a bit, and gives a null a valid buffer address.
  return 1;
}

}  // namespace

bool BoundParameters::Fits(const std::vector<Parameter>& row) const {
  if (row.size() != m_columns.size()) return false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const Parameter& value = row[i];
    const Column& column = m_columns[i];
    // A null goes into a buffer of any kind.
    if (value.kind == Parameter::Kind::Null) continue;
    if (value.kind != column.kind) return false;
    // Type, size and digits were handed to the driver at bind time, so a change in one of them
    // needs a new binding even if the text would fit.
    if (value.kind == Parameter::Kind::Text &&
        (value.sqlType != column.sqlType || value.columnSize != column.columnSize ||
         value.decimalDigits != column.decimalDigits || TextBytes(value.text.size()) > column.data.size()))
      return false;
  }
  return true;
}

SQLRETURN BoundParameters::Set(SQLHSTMT statement, const std::vector<Parameter>& row) {
  if (!Fits(row)) {
    const SQLRETURN result = Bind(statement, row);
    if (!Ok(result)) return result;
  }
  // Copying without size checks relies on Fits having passed or on Bind having just sized the
  // buffers for this row.
  for (std::size_t i = 0; i < row.size(); ++i) Copy(row[i], m_columns[i]);
  return SQL_SUCCESS;
}

SQLRETURN BoundParameters::Bind(SQLHSTMT statement, const std::vector<Parameter>& row) {
  // The vector gets its full size before any address is taken, since growing it later would move
  // the indicators the driver points to.
  std::vector<Column> columns(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    Column& column = columns[i];
    column.kind = row[i].kind;
    column.sqlType = row[i].sqlType;
    column.columnSize = row[i].columnSize;
    column.decimalDigits = row[i].decimalDigits;
    column.data.assign(BytesOf(row[i]), 0);
  }
  m_columns = std::move(columns);
  SQLFreeStmt(statement, SQL_RESET_PARAMS);
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    // ODBC numbers markers from 1, the vector from 0.
    const SQLRETURN result = BindColumn(statement, static_cast<SQLUSMALLINT>(i + 1), m_columns[i]);
    if (!Ok(result)) {
      // With no columns left, the next Set finds that its row does not fit and binds from the
      // start.
      m_columns.clear();
      return result;
    }
  }
  return SQL_SUCCESS;
}

SQLRETURN BoundParameters::BindColumn(SQLHSTMT statement, SQLUSMALLINT number, Column& column) {
  void* data = column.data.data();
  SQLLEN* indicator = &column.indicator;
  switch (column.kind) {
    case Parameter::Kind::Integer:
      return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, data, 0, indicator);
    case Parameter::Kind::Double:
      return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, data, 0, indicator);
    case Parameter::Kind::Bit:
      return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, data, 0, indicator);
    case Parameter::Kind::Text: {
      const bool typed = column.sqlType != 0;
      // Gives back the room without the terminator: 66 bytes make 32 characters. Declaring the
      // room and not the present length lets later, longer texts use the same binding.
      const SQLULEN characters = column.data.size() / sizeof(SQLWCHAR) - 1;
      return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, typed ? column.sqlType : SQL_WVARCHAR,
                              typed ? column.columnSize : characters, typed ? column.decimalDigits : 0, data,
                              static_cast<SQLLEN>(column.data.size()), indicator);
    }
    case Parameter::Kind::Timestamp:
      // 23 is the length of a date and time with three fraction digits: 19 characters, the point
      // and 3 digits.
      return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, data,
                              0, indicator);
    case Parameter::Kind::Null:
      break;
  }
  // A column first seen as null has no known type, so it is bound as a one-character text. The
  // first real value there differs in kind and causes a new binding.
  return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, data, 1, indicator);
}

void BoundParameters::Copy(const Parameter& value, Column& column) {
  unsigned char* data = column.data.data();
  // Clears a null mark left by an earlier row, which would otherwise send this value as null too.
  column.indicator = 0;
  // Goes by the value's kind and not the column's, so a null in an integer column reaches the null
  // mark at the end and leaves the data alone.
  switch (value.kind) {
    case Parameter::Kind::Integer: {
      const SQLBIGINT number = value.integer;
      std::memcpy(data, &number, sizeof number);
      return;
    }
    case Parameter::Kind::Double:
      std::memcpy(data, &value.real, sizeof value.real);
      return;
    case Parameter::Kind::Bit:
      *data = value.integer != 0 ? 1 : 0;
      return;
    case Parameter::Kind::Text: {
      const std::size_t bytes = value.text.size() * sizeof(SQLWCHAR);
      std::memcpy(data, value.text.data(), bytes);
      std::memset(data + bytes, 0, sizeof(SQLWCHAR));
      // Counts bytes without the terminator: "abc" gives 6 with a two-byte SQLWCHAR. An empty text
      // gives 0 and so stays distinct from null.
      column.indicator = static_cast<SQLLEN>(bytes);
      return;
    }
    case Parameter::Kind::Timestamp: {
      const SQL_TIMESTAMP_STRUCT stamp{value.stamp.year,   value.stamp.month,  value.stamp.day,     value.stamp.hour,
                                       value.stamp.minute, value.stamp.second, value.stamp.fraction};
      std::memcpy(data, &stamp, sizeof stamp);
      return;
    }
    case Parameter::Kind::Null:
      break;
  }
  column.indicator = SQL_NULL_DATA;
}

}  // namespace nx::odbc::detail
