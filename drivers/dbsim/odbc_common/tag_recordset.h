// The result set of a table or query device: every column read as text, rows addressed by
// index from 0 and read when they are first asked for after a requery (a pass reads the rows
// its tags address, not the whole table), fields written back where the data source
// allows. Failures of the data source raise DatabaseError with the driver's message; a
// write to a result set that cannot be updated is refused and reported once (3501).
#pragma once

#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/recordset.h"

namespace nx::odbc_common {

struct DatabaseError {
  std::u16string text;  // the data source's message, without line feeds
};

class CTagRecordset {
 public:
  // `dataSource` names the data source in the read-only message.
  CTagRecordset(nx::odbc::Connection& connection, std::u16string dataSource);

  // Runs the SQL; `updateTable` names the table writes go to (empty name: none).
  void Open(const std::u16string& sql, const nx::odbc::UpdateTable& updateTable);
  // `recordsWanted` (0: unknown): the records the pass expects to read, which the data
  // source need not send more of (more are read when asked for).
  void Requery(long long recordsWanted = 0);
  // Ends the reading of the pass: the data source's cursor is closed (the records read stay).
  void EndPass() { m_rows.CloseCursor(); }
  // The number of records (the rows after the last one read are fetched to count them).
  long long GetRecordCount();
  // A number of records known to exist without asking the data source.
  long long GetKnownRecordCount() const { return static_cast<long long>(m_rows.KnownRowCount()); }
  // Whether the record exists (it is read when it was not).
  bool HasRecord(long long row);
  // Reads the records ahead, in one pass of the result where they come in order.
  void ReadRecords(const std::vector<long long>& rows);
  // The text of the record's column (found ignoring case); false when there is no such
  // column or record (the text is left as it is).
  bool GetFieldText(long long row, const std::u16string& column, std::u16string& text);
  // False when the result set cannot be updated or has no such column.
  bool SetFieldText(long long row, const std::u16string& column, const std::u16string& text);

 private:
  nx::odbc::Connection& m_connection;
  nx::odbc::Recordset m_rows;
  std::u16string m_dataSource;
  bool m_readOnly = false;
  bool m_readOnlyReported = false;
};

}  // namespace nx::odbc_common
