// The rows of one query held as text: opened and read whole, read again on Requery, and
// written back one field at a time. Every column is read as text of at most its limit
// (1024 characters, 131072 for long or unsized columns). A field is written with a
// searched UPDATE of the table the rows come from, naming the row by its primary key or,
// for a table without one, by the values of its comparable columns as read; the driver
// converts the new text to the column's type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/statement.h"

namespace nx::odbc {

struct RecordsetColumn {
  ColumnDescription description;
  size_t maxLength = 0;     // characters kept of a value
  bool comparable = false;  // an UPDATE may name the row by this column's value
};

// The table updates write to: its name quoted for SQL, its name for the catalogue, and the
// driver's identifier quote for its columns.
struct UpdateTable {
  std::u16string quotedName;
  std::u16string catalogName;
  std::u16string quote;
};

class Recordset {
 public:
  static constexpr size_t kTextLimit = 1024;
  static constexpr size_t kLongTextLimit = 131072;

  explicit Recordset(Connection& connection) : m_connection(connection) {}

  // Runs the query and reads all its rows; false (LastError tells) when it fails.
  bool Open(const std::u16string& sql);
  // Runs the query again; a failed run leaves the rows read before.
  bool Requery();
  void Close();
  bool IsOpen() const { return m_open; }

  const std::vector<RecordsetColumn>& Columns() const { return m_columns; }
  // The first column of that name, ignoring case; -1 when none.
  int FindColumn(const std::u16string& name) const;
  size_t RowCount() const { return m_rows.size(); }
  // The text of a field (empty for NULL); the row and column must exist.
  const std::u16string& Text(size_t row, int column) const { return m_rows[row][static_cast<size_t>(column)].text; }

  // Lets Update write to the table. Without it the rows are read only.
  void SetUpdateTable(UpdateTable table) { m_table = std::move(table); }
  bool CanUpdate() const { return !m_table.quotedName.empty(); }
  // Writes the text to a field; false when the statement fails, changes no row or the
  // column cannot be named. The rows held take the new text on success.
  bool Update(size_t row, int column, const std::u16string& text);

  const std::u16string& LastError() const { return m_lastError; }

 private:
  struct Field {
    std::u16string text;
    bool isNull = false;
  };
  bool Run();
  bool Fail(const std::u16string& error);
  std::vector<int> KeyColumns();

  Connection& m_connection;
  std::u16string m_sql;
  bool m_open = false;
  std::vector<RecordsetColumn> m_columns;
  std::vector<std::vector<Field>> m_rows;
  UpdateTable m_table;
  std::vector<int> m_keyColumns;
  bool m_keysRead = false;
  std::u16string m_lastError;
};

}  // namespace nx::odbc
