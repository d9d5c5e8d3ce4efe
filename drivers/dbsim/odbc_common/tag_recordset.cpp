#include "drivers/dbsim/odbc_common/tag_recordset.h"

#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/vallib_3/services.h"

namespace odbc {

CTagRecordset::CTagRecordset(nx::odbc::Connection& connection, std::u16string dataSource)
    : m_connection(connection), m_rows(connection), m_dataSource(std::move(dataSource)) {}

void CTagRecordset::Open(const std::u16string& sql, const nx::odbc::UpdateTable& updateTable) {
  if (!m_rows.Open(sql)) throw DatabaseError{m_rows.LastError()};
  m_readOnly = updateTable.quotedName.empty() || m_connection.IsReadOnly();
  if (!m_readOnly) m_rows.SetUpdateTable(updateTable);
}

void CTagRecordset::Requery() {
  if (!m_rows.Requery()) throw DatabaseError{m_rows.LastError()};
}

bool CTagRecordset::GetFieldText(long long row, const std::u16string& column, std::u16string& text) const {
  const int index = m_rows.FindColumn(column);
  if (index < 0 || !HasRecord(row)) return false;
  text = m_rows.Text(static_cast<size_t>(row), index);
  return true;
}

bool CTagRecordset::SetFieldText(long long row, const std::u16string& column, const std::u16string& text) {
  if (m_readOnly) {
    if (!m_readOnlyReported) FwLogMessage(strings::kDataSourceReadOnly, m_dataSource.c_str());
    m_readOnlyReported = true;
    return false;
  }
  const int index = m_rows.FindColumn(column);
  if (index < 0 || !HasRecord(row)) return false;
  if (!m_rows.Update(static_cast<size_t>(row), index, text)) throw DatabaseError{m_rows.LastError()};
  return true;
}

}  // namespace odbc
