/*
 * Runs a query and holds its rows as text, either all at once or row by row behind an open cursor,
 * and writes single fields back. Open and Requery go through Run, which fills m_rows or has
 * Execute open m_cursor. On demand, HasRow looks in m_read first, then moves the cursor through
 * Reach and FetchUntil and stores the row there; a field's text can be asked for only after that.
 * Update names the record by values of the held row, leaves the SQL to RunUpdate and then puts the
 * new text into the held row.
 */
#include "common/odbc/recordset.h"

#include <algorithm>
#include <cstdint>

#include "common/odbc/connect_string.h"
#include "common/odbc/handles.h"
#include "platform/text/numbers.h"

namespace nx::odbc {
namespace {

using detail::EqualNoCase;

bool IsLong(int16_t type) { return type == SQL_LONGVARCHAR || type == SQL_WLONGVARCHAR || type == SQL_LONGVARBINARY; }

// Decides which columns may stand in a WHERE when there is no usable primary key. Many data
// sources refuse to compare long values, and the text of a floating-point value need not convert
// back to the same number, so such a condition could miss its own record.
bool IsComparable(int16_t type) {
  return !IsLong(type) && type != SQL_BINARY && type != SQL_VARBINARY && type != SQL_REAL && type != SQL_FLOAT &&
         type != SQL_DOUBLE;
}

RecordsetColumn ColumnOf(const ColumnDescription& description) {
  // A size of 0 counts as unsized. A column of 1024 characters keeps the lower limit, while one of
  // 1025 gets 131072.
  const bool longText =
      IsLong(description.sqlType) || description.size == 0 || description.size > Recordset::kTextLimit;
  return {description, longText ? Recordset::kLongTextLimit : Recordset::kTextLimit, IsComparable(description.sqlType)};
}

// The columns of the statement's open result; false when the driver cannot describe one.
bool DescribeColumns(Statement& statement, std::vector<RecordsetColumn>& columns) {
  columns.clear();
  const int count = statement.ColumnCount();
  // ODBC numbers columns from 1, so column n ends up at index n - 1 of the vector.
  for (int column = 1; column <= count; ++column) {
    ColumnDescription description;
    if (!statement.DescribeColumn(column, description)) return false;
    columns.push_back(ColumnOf(description));
  }
  return true;
}

// Reads the leading digits only: "3.0" gives 3. A text that does not begin with a digit gives 0,
// which RunUpdate takes as no record found.
long long CountOf(const std::u16string& text) {
  long long value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

const char16_t* const kRecordGone = u"The record is no longer in the table";

std::u16string SeveralRecords(long long count) {
  return u"The write would change " + nx::text::IntegerToText(count) +
         u" records that hold the current record's values, not the current record only; nothing was written";
}

}  // namespace

std::vector<std::u16string> PrimaryKeyColumns(Connection& connection, const std::u16string& table) {
  Statement keys(connection);
  std::vector<std::u16string> columns;
  if (!keys.PrimaryKeys(table)) return columns;
  std::u16string firstSchema;
  std::u16string schema;
  std::u16string name;
  bool isNull = false;
  while (keys.Fetch()) {
    // A failure yields no key at all rather than the part collected so far, because part of a key
    // could match several records.
    if (!keys.GetText(2, schema, isNull) || !keys.GetText(4, name, isNull)) return {};
    // A table of that name in several schemas: the key of the first one.
    if (columns.empty()) firstSchema = schema;
    if (schema == firstSchema) columns.push_back(name);
  }
  // Fetch returns false at the end and on an error alike; the error text tells the two apart.
  if (!keys.LastError().empty()) return {};
  return columns;
}

std::u16string KeyOrder(Connection& connection, const std::u16string& table, const std::u16string& quote) {
  std::u16string order;
  for (const std::u16string& column : PrimaryKeyColumns(connection, table)) {
    const auto quoted = QuoteIdentifier(column, quote);
    // One name that cannot be quoted drops the whole clause, since ordering by part of the key
    // would not fix the order of the rows.
    if (!quoted) return {};
    // Key columns id and line with the quote '"' give ` ORDER BY "id", "line"`.
    order += (order.empty() ? u" ORDER BY " : u", ") + *quoted;
  }
  return order;
}

Recordset::Recordset(Connection& connection, Reading reading) : m_connection(connection), m_reading(reading) {}

Recordset::~Recordset() = default;

// Returns false so that a caller can record the reason and leave in one statement.
bool Recordset::Fail(const std::u16string& error) {
  m_lastError = error;
  return false;
}

bool Recordset::Open(const std::u16string& sql) {
  Close();
  m_sql = sql;
  // Set before the run and left set when the run fails, so Requery can try the same text again.
  m_open = true;
  return Run(0);
}

bool Recordset::Requery(size_t rowsWanted) { return m_open ? Run(rowsWanted) : Fail(u"The result set is not open"); }

void Recordset::Close() {
  // The update table is not touched here, so one set earlier also serves the next query.
  m_open = false;
  m_columns.clear();
  m_rows.clear();
  m_read.clear();
  m_cursor.reset();
  m_fetched = 0;
  m_atEnd = false;
  m_counted = false;
  m_count = 0;
  m_keyColumns.clear();
  m_keysRead = false;
}

bool Recordset::ReadFields(Statement& statement, Row& row) {
  row.assign(m_columns.size(), Field{});
  for (size_t column = 0; column < row.size(); ++column) {
    if (!statement.GetText(static_cast<int>(column + 1), row[column].text, row[column].isNull,
                           m_columns[column].maxLength))
      return Fail(statement.LastError());
  }
  return true;
}

// Columns, limit and position change only once the new run has succeeded. m_read is left alone, so
// rows already read stay available when Reach or CountRows runs the query again; only Run and
// Close empty it.
bool Recordset::Execute(size_t limit) {
  auto statement = std::make_unique<Statement>(m_connection);
  if (limit != 0) statement->SetMaxRows(limit);
  std::vector<RecordsetColumn> columns;
  if (!statement->ExecuteDirect(m_sql) || !DescribeColumns(*statement, columns)) {
    m_cursor.reset();
    return Fail(statement->LastError());
  }
  m_columns = std::move(columns);
  m_cursor = std::move(statement);
  m_limit = limit;
  m_fetched = 0;
  m_atEnd = false;
  return true;
}

bool Recordset::Run(size_t rowsWanted) {
  m_lastError.clear();
  m_keysRead = false;  // the table may have changed: its key is read again when needed
  if (m_reading == Reading::kOnDemand) {
    // Leaving here on failure keeps m_read and the count of the previous run.
    if (!Execute(rowsWanted)) return false;
    m_read.clear();
    m_counted = false;
    return true;
  }
  Statement statement(m_connection);
  std::vector<RecordsetColumn> columns;
  if (!statement.ExecuteDirect(m_sql) || !DescribeColumns(statement, columns)) return Fail(statement.LastError());
  // ReadFields goes by m_columns, so the new columns must be in place before the first row is
  // read. The old ones wait in `columns` and return if reading fails, so that m_rows and m_columns
  // still belong together.
  std::swap(columns, m_columns);  // the fields are read by the new columns' limits
  std::vector<Row> rows;
  bool read = true;
  while (read && statement.Fetch()) read = ReadFields(statement, rows.emplace_back());
  if (read && !statement.LastError().empty()) read = Fail(statement.LastError());
  if (!read) {
    m_columns = std::move(columns);
    return false;
  }
  m_rows = std::move(rows);
  return true;
}

bool Recordset::Reach(size_t row) {
  // Once the end is known, a row past it is refused without running the query again.
  if (m_counted && row >= m_count) return false;
  // A row before the cursor runs the query again as it ran; one beyond its limit for all rows.
  if (m_cursor == nullptr || m_fetched > row + 1 || (m_limit != 0 && row >= m_limit)) {
    // With 5 rows fetched the cursor stands on row 4: asking for row 4 needs no fetch, row 6 needs
    // two, and row 2 needs a new run. Under a limit of 10, row 12 is out of reach and makes the
    // new run unlimited.
    if (!Execute(m_limit != 0 && row < m_limit ? m_limit : 0)) return false;
  }
  return FetchUntil(row + 1);
}

// Needs an open cursor, which Reach and CountRows provide beforehand.
bool Recordset::FetchUntil(size_t rows) {
  while (m_fetched < rows) {
    if (!m_cursor->Fetch()) {
      if (!m_cursor->LastError().empty()) return Fail(m_cursor->LastError());
      // Under a limit of 10, a stop after 10 rows proves nothing about the result's size, while a
      // stop after 7 is the real end. Execute(0) sets m_fetched and m_limit to 0, so the loop
      // passes the first rows again and cannot come back to this branch.
      if (m_limit != 0 && m_fetched == m_limit) {  // the limit's end, not the result's
        if (!Execute(0)) return false;
        continue;
      }
      m_atEnd = true;
      m_counted = true;
      m_count = m_fetched;
      return false;
    }
    ++m_fetched;
  }
  return true;
}

bool Recordset::HasRow(size_t row) {
  m_lastError.clear();
  if (m_reading == Reading::kWhole) return row < m_rows.size();
  // A row read earlier needs no cursor, so it is still found after CloseCursor.
  if (m_read.contains(row)) return true;
  if (!m_open || !Reach(row)) return false;
  Row fields;
  if (!ReadFields(*m_cursor, fields)) return false;
  m_read.emplace(row, std::move(fields));
  return true;
}

// Sorting lets the cursor move forward only, and duplicates are dropped: {7, 2, 7} is read as 2,
// then 7. Unsorted, row 2 after row 7 would run the query a second time.
bool Recordset::ReadRows(std::vector<size_t> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const size_t row : rows) {
    if (!HasRow(row)) return m_lastError.empty();  // past the end: no later row is there either
  }
  return true;
}

bool Recordset::CountRows(size_t& count) {
  m_lastError.clear();
  if (m_reading == Reading::kWhole || m_counted) {
    count = m_reading == Reading::kWhole ? m_rows.size() : m_count;
    return true;
  }
  if (!m_open) return Fail(u"The result set is not open");
  // A limited cursor could not tell the full count, so the unlimited run starts at once instead of
  // after the limit is used up.
  if ((m_cursor == nullptr || m_limit != 0) && !Execute(0)) return false;
  // FetchUntil normally returns false here: at the end it has set m_count, and on failure
  // m_lastError. The error was cleared on entry, so it tells the two apart.
  if (FetchUntil(SIZE_MAX) || !m_lastError.empty()) return false;
  count = m_count;
  return true;
}

size_t Recordset::KnownRowCount() const {
  if (m_reading == Reading::kWhole) return m_rows.size();
  // m_fetched falls back to 0 when the query runs again, so the highest row in m_read is
  // considered too. With row 41 read and a new cursor at 3 rows, the answer is 42.
  size_t known = std::max(m_counted ? m_count : 0, m_fetched);
  if (!m_read.empty()) known = std::max(known, m_read.rbegin()->first + 1);
  return known;
}

const Recordset::Field& Recordset::FieldOf(size_t row, int column) const {
  // A row that was not read makes at() throw on demand; the index into m_rows is not checked at
  // all.
  const Row& fields = m_reading == Reading::kWhole ? m_rows[row] : m_read.at(row);
  return fields[static_cast<size_t>(column)];
}

int Recordset::FindColumn(const std::u16string& name) const {
  for (size_t i = 0; i < m_columns.size(); ++i) {
    if (EqualNoCase(m_columns[i].description.name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> Recordset::KeyColumns(bool& primary) {
  if (!m_keysRead) {
    // Set before the lookup, so an empty answer is remembered as well and the catalogue is asked
    // once per run of the query.
    m_keysRead = true;
    m_keyColumns.clear();
    for (const std::u16string& name : PrimaryKeyColumns(m_connection, m_table.catalogName)) {
      const int column = FindColumn(name);
      if (column < 0) {  // a key column the result does not hold cannot name the row
        m_keyColumns.clear();
        break;
      }
      m_keyColumns.push_back(column);
    }
    // The fallback to comparable columns may match several records. `primary` then comes out
    // false, and Update asks RunUpdate to insist on a single record.
    m_keyIsPrimary = !m_keyColumns.empty();
    if (!m_keyIsPrimary) {
      for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].comparable) m_keyColumns.push_back(static_cast<int>(i));
      }
    }
  }
  primary = m_keyIsPrimary;
  return m_keyColumns;
}

bool Recordset::Update(size_t row, int column, const std::u16string& text) {
  if (!CanUpdate()) return Fail(u"The result set is read only");
  if (column < 0 || static_cast<size_t>(column) >= m_columns.size() || !HasRow(row))
    return m_lastError.empty() ? Fail(u"No such field") : false;
  // No statement runs beside an open cursor (some data sources allow one active result
  // per connection): rows not read yet are read again from the start.
  m_cursor.reset();
  const auto quoted = [&](int index) { return QuoteIdentifier(m_columns[index].description.name, m_table.quote); };
  const auto target = quoted(column);
  if (!target) return Fail(u"The column name cannot be used in SQL");
  const auto typed = [&](const std::u16string& value, int index) {
    // The declared size grows to the text's length when that is larger: 14 characters for a column
    // of 10 are passed as 14, which leaves it to the driver or data source to accept or refuse
    // them.
    const ColumnDescription& description = m_columns[index].description;
    return Parameter::OfTextAs(value, description.sqlType, std::max<uint64_t>(description.size, value.size()),
                               description.decimalDigits);
  };
  bool primary = false;
  const std::vector<int> keys = KeyColumns(primary);
  if (keys.empty()) return Fail(u"The table has no column that names a record");
  std::u16string where;
  std::vector<Parameter> whereParameters;
  const char16_t* joiner = u" WHERE ";
  for (const int key : keys) {
    const auto name = quoted(key);
    if (!name) return Fail(u"The column name cannot be used in SQL");
    const Field& field = FieldOf(row, key);
    where += joiner + *name + (field.isNull ? u" IS NULL" : u" = ?");
    // In SQL "= ?" never matches NULL, so a NULL field becomes IS NULL and adds no parameter;
    // markers and parameters stay in step. Values x for a and NULL for b give ` WHERE "a" = ? AND
    // "b" IS NULL` with one parameter.
    if (!field.isNull) whereParameters.push_back(typed(field.text, key));
    joiner = u" AND ";
  }
  if (!RunUpdate(u"UPDATE " + m_table.quotedName + u" SET " + *target + u" = ?", {typed(text, column)}, where,
                 whereParameters, !primary))
    return false;
  // Without this, a second Update of the same row would look for the old value when the written
  // column helps to name the record, and would find nothing.
  Row& fields = m_reading == Reading::kWhole ? m_rows[row] : m_read.at(row);
  fields[static_cast<size_t>(column)] = {text, false};
  return true;
}

// `single` is false when a primary key names the record; then neither the count nor the
// transaction is needed, and only a write that changes no row is refused.
bool Recordset::RunUpdate(const std::u16string& sql, const std::vector<Parameter>& parameters,
                          const std::u16string& where, const std::vector<Parameter>& whereParameters, bool single) {
  if (single) {
    // Counted first, so that a data source whose rollback keeps what was written (or that
    // has no transactions) is never written to when other records look the same.
    Statement count(m_connection);
    std::u16string text;
    bool isNull = false;
    if (!count.Prepare(u"SELECT COUNT(*) FROM " + m_table.quotedName + where) || !count.Execute(whereParameters) ||
        !count.Fetch() || !count.GetText(1, text, isNull))
      return Fail(count.LastError().empty() ? std::u16string(kRecordGone) : count.LastError());
    const long long found = CountOf(text);
    if (found == 0) return Fail(kRecordGone);
    if (found > 1) return Fail(SeveralRecords(found));
  }
  // If no transaction can be begun, the write goes ahead on the strength of the count alone.
  const bool transaction = single && m_connection.SupportsTransactions() && m_connection.BeginTransaction();
  std::vector<Parameter> all = parameters;
  // Parameters follow the markers of the text: the SET value first, then the WHERE values.
  all.insert(all.end(), whereParameters.begin(), whereParameters.end());
  std::u16string error;
  {
    // The inner block destroys the statement before the transaction ends.
    Statement statement(m_connection);
    if (!statement.Prepare(sql + where) || !statement.Execute(all)) {
      error = statement.LastError();
    } else {
      const long long changed = statement.RowsAffected();
      if (changed == 0) error = kRecordGone;
      // Another connection may have added a matching record since the count, so the number is
      // tested again while a rollback is still possible.
      if (single && changed > 1) error = SeveralRecords(changed);
    }
  }
  // Commits when no error was noted and rolls back otherwise. A failed commit is reported as the
  // error; if a rollback fails, the reason for the rollback is the one reported.
  if (transaction && !m_connection.EndTransaction(error.empty()) && error.empty())
    return Fail(m_connection.LastError());
  return error.empty() || Fail(error);
}

}  // namespace nx::odbc
