#include "common/odbc/recordset.h"

#include <algorithm>

#include "common/odbc/connect_string.h"
#include "common/odbc/handles.h"

namespace nx::odbc {
namespace {

using detail::EqualNoCase;

bool IsLong(int16_t type) { return type == SQL_LONGVARCHAR || type == SQL_WLONGVARCHAR || type == SQL_LONGVARBINARY; }

bool IsComparable(int16_t type) {
  return !IsLong(type) && type != SQL_BINARY && type != SQL_VARBINARY && type != SQL_REAL && type != SQL_FLOAT &&
         type != SQL_DOUBLE;
}

RecordsetColumn ColumnOf(const ColumnDescription& description) {
  const bool longText =
      IsLong(description.sqlType) || description.size == 0 || description.size > Recordset::kTextLimit;
  return {description, longText ? Recordset::kLongTextLimit : Recordset::kTextLimit, IsComparable(description.sqlType)};
}

}  // namespace

bool Recordset::Fail(const std::u16string& error) {
  m_lastError = error;
  return false;
}

bool Recordset::Open(const std::u16string& sql) {
  Close();
  m_sql = sql;
  m_open = true;
  return Run();
}

bool Recordset::Requery() { return m_open ? Run() : Fail(u"The result set is not open"); }

void Recordset::Close() {
  m_open = false;
  m_columns.clear();
  m_rows.clear();
  m_keyColumns.clear();
  m_keysRead = false;
}

bool Recordset::Run() {
  Statement statement(m_connection);
  if (!statement.ExecuteDirect(m_sql)) return Fail(statement.LastError());
  const int count = statement.ColumnCount();
  std::vector<RecordsetColumn> columns;
  for (int column = 1; column <= count; ++column) {
    ColumnDescription description;
    if (!statement.DescribeColumn(column, description)) return Fail(statement.LastError());
    columns.push_back(ColumnOf(description));
  }
  std::vector<std::vector<Field>> rows;
  while (statement.Fetch()) {
    std::vector<Field> row(columns.size());
    for (size_t column = 0; column < row.size(); ++column) {
      if (!statement.GetText(static_cast<int>(column + 1), row[column].text, row[column].isNull,
                             columns[column].maxLength))
        return Fail(statement.LastError());
    }
    rows.push_back(std::move(row));
  }
  if (!statement.LastError().empty()) return Fail(statement.LastError());
  m_columns = std::move(columns);
  m_rows = std::move(rows);
  m_keysRead = false;  // the table may have changed: its key is read again when needed
  return true;
}

int Recordset::FindColumn(const std::u16string& name) const {
  for (size_t i = 0; i < m_columns.size(); ++i) {
    if (EqualNoCase(m_columns[i].description.name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> Recordset::KeyColumns() {
  if (m_keysRead) return m_keyColumns;
  m_keysRead = true;
  Statement keys(m_connection);
  std::vector<int> found;
  if (keys.PrimaryKeys(m_table.catalogName)) {
    std::u16string name;
    bool isNull = false;
    while (keys.Fetch()) {
      const int column = keys.GetText(4, name, isNull) ? FindColumn(name) : -1;
      if (column < 0) {  // a key column the result does not hold cannot name the row
        found.clear();
        break;
      }
      found.push_back(column);
    }
  }
  if (found.empty()) {
    for (size_t i = 0; i < m_columns.size(); ++i) {
      if (m_columns[i].comparable) found.push_back(static_cast<int>(i));
    }
  }
  m_keyColumns = found;
  return found;
}

bool Recordset::Update(size_t row, int column, const std::u16string& text) {
  if (!CanUpdate()) return Fail(u"The result set is read only");
  if (row >= m_rows.size() || column < 0 || static_cast<size_t>(column) >= m_columns.size())
    return Fail(u"No such field");
  const auto quoted = [&](int index) { return QuoteIdentifier(m_columns[index].description.name, m_table.quote); };
  const auto target = quoted(column);
  if (!target) return Fail(u"The column name cannot be used in SQL");
  const auto typed = [&](const std::u16string& value, int index) {
    const ColumnDescription& description = m_columns[index].description;
    return Parameter::OfTextAs(value, description.sqlType, std::max<uint64_t>(description.size, value.size()),
                               description.decimalDigits);
  };
  std::u16string sql = u"UPDATE " + m_table.quotedName + u" SET " + *target + u" = ?";
  std::vector<Parameter> parameters{typed(text, column)};
  const std::vector<int> keys = KeyColumns();
  if (keys.empty()) return Fail(u"The table has no column that names a record");
  const char16_t* joiner = u" WHERE ";
  for (const int key : keys) {
    const auto name = quoted(key);
    if (!name) return Fail(u"The column name cannot be used in SQL");
    const Field& field = m_rows[row][static_cast<size_t>(key)];
    sql += joiner + *name + (field.isNull ? u" IS NULL" : u" = ?");
    if (!field.isNull) parameters.push_back(typed(field.text, key));
    joiner = u" AND ";
  }
  Statement statement(m_connection);
  if (!statement.Prepare(sql) || !statement.Execute(parameters)) return Fail(statement.LastError());
  if (statement.RowsAffected() == 0) return Fail(u"The record is no longer in the table");
  m_rows[row][static_cast<size_t>(column)] = {text, false};
  return true;
}

}  // namespace nx::odbc
