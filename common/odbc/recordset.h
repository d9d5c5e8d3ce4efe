// The rows of one query held as text, read again on Requery, and written back one field at
// a time. Every column is read as text of at most its limit (1024 characters, 131072 for
// long or unsized columns).
//
// A recordset reads its rows whole when it runs the query (kWhole), or on demand (kOnDemand):
// the query runs and its cursor stays open, and a row's fields are read only when the row is
// asked for; the rows passed on the way are fetched without reading their fields, and a row
// before the cursor runs the query again. So a pass that needs a few rows of a large table
// reads those rows only. Counting the rows on demand fetches to the end.
//
// A field is written with a searched UPDATE of the table the rows come from, naming the row
// by its primary key or, for a table without one, by the values of its comparable columns
// as read. Such a write changes exactly one record or nothing: when other records hold the
// same values it is refused (inside a transaction, rolled back, where the data source has
// them). The driver converts the new text to the column's type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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

// The columns of a table's primary key in key order, as the catalogue names them (the table
// named as the catalogue spells it); empty when it has none or the catalogue cannot tell.
std::vector<std::u16string> PrimaryKeyColumns(Connection& connection, const std::u16string& table);

// " ORDER BY" the table's primary key columns quoted with `quote`, for a statement whose rows
// are addressed by position: the rows keep their order when a row is updated (PostgreSQL,
// for one, returns an updated row last otherwise). Empty when the table has no key.
std::u16string KeyOrder(Connection& connection, const std::u16string& table, const std::u16string& quote);

class Recordset {
 public:
  static constexpr size_t kTextLimit = 1024;
  static constexpr size_t kLongTextLimit = 131072;
  enum class Reading { kWhole, kOnDemand };

  explicit Recordset(Connection& connection, Reading reading = Reading::kWhole);
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Runs the query (and, kWhole, reads all its rows); false (LastError tells) when it fails.
  bool Open(const std::u16string& sql);
  // Runs the query again; a failed run keeps the rows read before. kOnDemand: `rowsWanted`
  // (0: unknown) lets the data source send no more rows than that until a later row or the
  // count is asked for, which runs the query again for all its rows.
  bool Requery(size_t rowsWanted = 0);
  void Close();
  bool IsOpen() const { return m_open; }
  // kOnDemand: ends the cursor's run, keeping the rows read; a later row runs the query
  // again. An open cursor holds locks of some data sources (SQLite keeps other connections
  // from writing while it reads), so a reader ends it when its pass ends.
  void CloseCursor() { m_cursor.reset(); }

  const std::vector<RecordsetColumn>& Columns() const { return m_columns; }
  // The first column of that name, ignoring case; -1 when none.
  int FindColumn(const std::u16string& name) const;
  // kWhole: the rows read.
  size_t RowCount() const { return m_rows.size(); }

  // Whether the row exists, its fields read; false also on failure (LastError tells).
  bool HasRow(size_t row);
  // Reads the rows (in one pass of the cursor where they come in order); false on failure.
  bool ReadRows(std::vector<size_t> rows);
  // The number of rows (kOnDemand: the cursor fetches to the end); false on failure.
  bool CountRows(size_t& count);
  // A number of rows the recordset knows to exist without touching the data source: the
  // count when it was read, else the rows seen so far.
  size_t KnownRowCount() const;
  // The text of a field (empty for NULL); the row must have been read (HasRow) and the
  // column must exist.
  const std::u16string& Text(size_t row, int column) const { return FieldOf(row, column).text; }

  // Lets Update write to the table. Without it the rows are read only.
  void SetUpdateTable(UpdateTable table) { m_table = std::move(table); }
  bool CanUpdate() const { return !m_table.quotedName.empty(); }
  // Writes the text to a field; false when the statement fails, changes no row, would change
  // more than the one row, or the column cannot be named. The rows held take the new text
  // on success.
  bool Update(size_t row, int column, const std::u16string& text);

  const std::u16string& LastError() const { return m_lastError; }

 private:
  struct Field {
    std::u16string text;
    bool isNull = false;
  };
  using Row = std::vector<Field>;
  bool Run(size_t rowsWanted);
  bool Fail(const std::u16string& error);
  // kOnDemand: runs the query for at most `limit` rows (0: all) and keeps its cursor before
  // the first row.
  bool Execute(size_t limit);
  bool ReadFields(Statement& statement, Row& row);
  // kOnDemand: moves the cursor onto the row, running the query again when it has passed
  // it; false at the end or on failure.
  bool Reach(size_t row);
  // Fetches until the cursor has fetched that many rows; false at the end (the count then
  // known) or on failure.
  bool FetchUntil(size_t rows);
  const Row* Find(size_t row) const;
  const Field& FieldOf(size_t row, int column) const;
  std::vector<int> KeyColumns(bool& primary);
  // Runs the UPDATE; false (with the reason) unless it changed exactly one row when
  // `single` asks for it.
  bool RunUpdate(const std::u16string& sql, const std::vector<Parameter>& parameters, const std::u16string& where,
                 const std::vector<Parameter>& whereParameters, bool single);

  Connection& m_connection;
  const Reading m_reading;
  std::u16string m_sql;
  bool m_open = false;
  std::vector<RecordsetColumn> m_columns;
  std::vector<Row> m_rows;       // kWhole
  std::map<size_t, Row> m_read;  // kOnDemand: the rows read since the query ran
  std::unique_ptr<Statement> m_cursor;
  size_t m_limit = 0;      // the rows the cursor's run may return at most (0: all)
  size_t m_fetched = 0;    // rows the cursor has fetched: it stands on row m_fetched - 1
  bool m_atEnd = false;    // the cursor has fetched its last row
  bool m_counted = false;  // m_count holds the rows of this run
  size_t m_count = 0;
  UpdateTable m_table;
  std::vector<int> m_keyColumns;
  bool m_keyIsPrimary = false;
  bool m_keysRead = false;
  std::u16string m_lastError;
};

}  // namespace nx::odbc
