/*
 * Puts a signed row number and column name interface over one on-demand recordset and turns the
 * recordset's failures into a thrown DatabaseError with its last message. Open comes first: it
 * runs the SQL and settles whether SetFieldText may write. Reading and writing a field both go
 * through FindColumn and then HasRecord, so a missing column or row gives false, while a failing
 * data source throws.
 */
#include "drivers/dbsim/odbc_common/tag_recordset.h"

#include <algorithm>

#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::odbc_common {

CTagRecordset::CTagRecordset(nx::odbc::Connection& connection, std::u16string dataSource)
    : m_connection(connection),
      m_rows(connection, nx::odbc::Recordset::Reading::kOnDemand),
      m_dataSource(std::move(dataSource)) {}

void CTagRecordset::Open(const std::u16string& sql, const nx::odbc::UpdateTable& updateTable) {
  if (!m_rows.Open(sql)) throw DatabaseError{m_rows.LastError()};
  // An empty table name leaves nothing to address an update to, so such a result stays read only
  // even on a writable connection.
  m_readOnly = updateTable.quotedName.empty() || m_connection.IsReadOnly();
  if (!m_readOnly) m_rows.SetUpdateTable(updateTable);
}

void CTagRecordset::Requery(long long recordsWanted) {
  // A negative count becomes 0 (unknown); cast directly, -1 would turn into the largest size_t.
  if (!m_rows.Requery(static_cast<size_t>(std::max(recordsWanted, 0LL)))) throw DatabaseError{m_rows.LastError()};
}

long long CTagRecordset::GetRecordCount() {
  size_t count = 0;
  if (!m_rows.CountRows(count)) throw DatabaseError{m_rows.LastError()};
  return static_cast<long long>(count);
}

bool CTagRecordset::HasRecord(long long row) {
  if (row < 0) return false;
  if (m_rows.HasRow(static_cast<size_t>(row))) return true;
  // HasRow is false for a missing row and for a failed read alike; the error text tells the two
  // apart.
  if (!m_rows.LastError().empty()) throw DatabaseError{m_rows.LastError()};
  return false;
}

void CTagRecordset::ReadRecords(const std::vector<long long>& rows) {
  std::vector<size_t> wanted;
  for (const long long row : rows) {
    if (row >= 0) wanted.push_back(static_cast<size_t>(row));
  }
  if (!m_rows.ReadRows(std::move(wanted))) throw DatabaseError{m_rows.LastError()};
}

bool CTagRecordset::GetFieldText(long long row, const std::u16string& column, std::u16string& text) {
  const int index = m_rows.FindColumn(column);
  if (index < 0 || !HasRecord(row)) return false;
  text = m_rows.Text(static_cast<size_t>(row), index);
  return true;
}

bool CTagRecordset::SetFieldText(long long row, const std::u16string& column, const std::u16string& text) {
  if (m_readOnly) {
    // The flag is not reset by Open or Requery, so the message comes once in the object's life.
    if (!m_readOnlyReported) FwLogMessage(strings::kDataSourceReadOnly, m_dataSource.c_str());
    m_readOnlyReported = true;
    return false;
  }
  const int index = m_rows.FindColumn(column);
  if (index < 0 || !HasRecord(row)) return false;
  if (!m_rows.Update(static_cast<size_t>(row), index, text)) throw DatabaseError{m_rows.LastError()};
  return true;
}

}  // namespace nx::odbc_common
