/*
 * Appends rows to one table through prepared INSERT statements. Open has to succeed first, since
 * Insert refuses a closed recordset. Insert cuts the rows into runs with equal column lists and
 * each run into batches, and PrepareFor supplies the statement for a batch, cached by row count
 * for one column list at a time. A failure leaves its text in m_lastError, which success does not
 * clear, so the text counts only after a failed call.
 */
#include "plugins/tablogger/runtime/log_recordset.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "common/odbc/connect_string.h"

namespace nx::tablogger {
namespace {

// The most parameter markers one insert of several rows holds: well within the limits of the
// products that take such inserts.
constexpr size_t kParametersPerInsert = 2000;

}  // namespace

CLogRecordset::CLogRecordset(nx::odbc::Connection& connection, std::u16string table,
                             std::vector<std::u16string> columns, std::u16string quote, size_t rowsPerInsert)
    : m_connection(connection),
      m_table(std::move(table)),
      m_columns(std::move(columns)),
      m_quote(std::move(quote)),
      m_rowsPerInsert(rowsPerInsert) {}

bool CLogRecordset::Quoted(const std::u16string& name, bool qualified, std::u16string& quoted) {
  const auto result =
      qualified ? nx::odbc::QuoteQualifiedName(name, m_quote) : nx::odbc::QuoteIdentifier(name, m_quote);
  if (!result.has_value()) {
    m_lastError = u"The name [" + name + u"] cannot be used as a table or column name";
    return false;
  }
  quoted = *result;
  return true;
}

bool CLogRecordset::Open() {
  // Closing first means that a failed reopen leaves the recordset closed, with no statement from
  // the earlier opening.
  Close();
  std::u16string table;
  if (!Quoted(m_table, true, table)) return false;
  nx::odbc::Statement describe(m_connection);
  if (!describe.ExecuteDirect(u"SELECT * FROM " + table + u" WHERE 1=0")) {
    m_lastError = describe.LastError();
    return false;
  }
  describe.CloseCursor();
  m_open = true;
  return true;
}

void CLogRecordset::Close() {
  m_inserts.clear();
  m_preparedColumns.clear();
  m_open = false;
}

bool CLogRecordset::CanAppend() { return !m_connection.IsReadOnly(); }

nx::odbc::Statement* CLogRecordset::PrepareFor(const std::vector<int32_t>& columns, size_t rows) {
  // The map's key is the row count alone. Without this clearing, a statement prepared for other
  // columns would be found under the same count and executed with values that do not belong to it.
  if (columns != m_preparedColumns) {
    m_inserts.clear();
    m_preparedColumns = columns;
  }
  // Creates an empty entry for a new count. If quoting a name fails below, the entry stays null
  // and the next call simply prepares again.
  std::unique_ptr<nx::odbc::Statement>& insert = m_inserts[rows];
  if (insert != nullptr) return insert.get();
  std::u16string table;
  if (!Quoted(m_table, true, table)) return nullptr;
  std::u16string names;
  std::u16string markers;
  for (const int32_t ordinal : columns) {
    std::u16string name;
    if (!Quoted(m_columns[static_cast<size_t>(ordinal)], false, name)) return nullptr;
    names += (names.empty() ? u"" : u", ") + name;
    markers += markers.empty() ? u"?" : u", ?";
  }
  std::u16string values = u"(" + markers + u")";
  // One group of markers per row: two columns and two rows give "(?, ?), (?, ?)".
  for (size_t row = 1; row < rows; ++row) values += u", (" + markers + u")";
  auto statement = std::make_unique<nx::odbc::Statement>(m_connection);
  if (!statement->Prepare(u"INSERT INTO " + table + u" (" + names + u") VALUES " + values)) {
    m_lastError = statement->LastError();
    m_inserts.erase(rows);
    return nullptr;
  }
  insert = std::move(statement);
  return insert.get();
}

bool CLogRecordset::Insert(std::span<const LogRow* const> rows) {
  if (!m_open) {
    m_lastError = u"The recordset is not open";
    return false;
  }
  for (size_t at = 0; at < rows.size();) {
    // The rows that set the same columns as this one, up to the next that does not.
    const std::vector<int32_t>& columns = rows[at]->columns;
    // Only neighbouring rows are joined, which keeps the order of insertion. Rows with column
    // lists A, A, B, A make three runs of 2, 1 and 1 rows.
    size_t end = at;
    while (end < rows.size() && rows[end]->columns == columns) ++end;
    // Must come before the division by columns.size() below.
    if (columns.empty()) {
      at = end;
      continue;
    }
    // In inserts of a power of two rows each, so that few inserts are prepared however
    // many rows come.
    const size_t most = std::max<size_t>(1, std::min(m_rowsPerInsert, kParametersPerInsert / columns.size()));
    while (at < end) {
      // The largest power of two that fits both the limit and the rows left. With 3 columns and
      // m_rowsPerInsert at 1000, the limit is 2000 / 3 = 666, so 700 rows go as 512, 128, 32, 16,
      // 8 and 4. The limit is at least 1, so the loop always advances.
      const size_t count = std::bit_floor(std::min(most, end - at));
      nx::odbc::Statement* insert = PrepareFor(columns, count);
      if (insert == nullptr) return false;
      // Values go row after row, in the order of the marker groups. Each row must therefore hold
      // exactly as many values as columns.
      std::vector<nx::odbc::Parameter> values;
      values.reserve(count * columns.size());
      for (size_t row = at; row < at + count; ++row)
        values.insert(values.end(), rows[row]->values.begin(), rows[row]->values.end());
      if (!insert->Execute(values)) {
        m_lastError = insert->LastError();
        return false;
      }
      at += count;
    }
  }
  return true;
}

}  // namespace nx::tablogger
