// A statement on a connection: prepared once and run with parameters as often as needed,
// or run directly; its result read row by row as text. The connection's query time-out
// bounds every run. Parameters are bound by kind and left to the driver to convert to the
// column's type; the binding stays in place from one run to the next while the parameters
// fit it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/odbc/connection.h"

namespace nx::odbc {

// A date and time as ODBC's timestamp structure holds it; fraction in nanoseconds.
struct Timestamp {
  int16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint32_t fraction = 0;
};

struct Parameter {
  enum class Kind { Null, Integer, Double, Bit, Text, Timestamp };
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::u16string text;
  Timestamp stamp;
  // Text only: the SQL type (and its size and digits) the driver converts the text to; 0
  // sends it as wide text.
  int16_t sqlType = 0;
  uint64_t columnSize = 0;
  int16_t decimalDigits = 0;

  static Parameter OfInteger(int64_t value) { return {Kind::Integer, value, 0, {}, {}}; }
  static Parameter OfDouble(double value) { return {Kind::Double, 0, value, {}, {}}; }
  static Parameter OfBit(bool value) { return {Kind::Bit, value ? 1 : 0, 0, {}, {}}; }
  static Parameter OfText(std::u16string value) { return {Kind::Text, 0, 0, std::move(value), {}}; }
  static Parameter OfTimestamp(const Timestamp& value) { return {Kind::Timestamp, 0, 0, {}, value}; }
  static Parameter OfTextAs(std::u16string value, int16_t sqlType, uint64_t columnSize, int16_t decimalDigits) {
    return {Kind::Text, 0, 0, std::move(value), {}, sqlType, columnSize, decimalDigits};
  }
};

// A result column as the driver describes it.
struct ColumnDescription {
  std::u16string name;
  int16_t sqlType = 0;
  uint64_t size = 0;  // the column size (precision for numbers)
  int16_t decimalDigits = 0;
};

class Statement {
 public:
  explicit Statement(Connection& connection);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Lets the driver return at most that many rows of a result (0: all), asking the data
  // source for no more where it can.
  void SetMaxRows(uint64_t rows);
  bool Prepare(const std::u16string& sql);
  // Runs the prepared statement with one value per parameter marker, in order.
  bool Execute(const std::vector<Parameter>& parameters);
  bool ExecuteDirect(const std::u16string& sql);
  // The number of columns of the open result (0 for none or on failure).
  int ColumnCount();
  // The description of a column of the open result (1-based); false on failure.
  bool DescribeColumn(int column, ColumnDescription& description);
  // The rows the last run changed; -1 when the driver cannot tell.
  long long RowsAffected();
  // Opens the primary key catalogue of a table (its name as the catalogue spells it): one
  // row per key column, the column's name in column 4.
  bool PrimaryKeys(const std::u16string& table);
  // Moves to the next row; false at the end or on failure (LastError then tells).
  bool Fetch();
  // A column of the current row as text (1-based); false on failure, `isNull` for NULL.
  bool GetText(int column, std::u16string& text, bool& isNull);
  // As GetText, keeping at most `maxLength` characters of the text.
  bool GetText(int column, std::u16string& text, bool& isNull, size_t maxLength);
  // Ends the open result, so that the statement holds no cursor on the table.
  void CloseCursor();

  const std::u16string& LastError() const { return m_lastError; }
  // The SQLSTATE of the last failure; empty when the driver gave none.
  const std::u16string& LastState() const { return m_lastState; }

 private:
  struct Handles;
  bool Fail();

  std::unique_ptr<Handles> m_handles;
  std::u16string m_lastError;
  std::u16string m_lastState;
};

}  // namespace nx::odbc
