// The device access of the table and query methods: a result set opened on the device's
// connection, read again at the start of every pass, whose cells the tags address by row
// and column. Reads of one address are served by one fetch per requery (the access tag's
// cache). The fixed-table and query classes supply the SQL, the cell of an address and, for
// queries, the pass with its trigger column.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/odbc/recordset.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/device_access.h"
#include "drivers/dbsim/odbc_common/tag_recordset.h"

namespace nx::odbc_common {

class CResultSetAccess : public CDeviceAccess {
 public:
  using CDeviceAccess::CDeviceAccess;
  ~CResultSetAccess() override;

 protected:
  // The statement of the result set and the table writes go to; nothing (with the reason
  // logged once) when the settings cannot make a safe statement.
  struct Source {
    std::u16string sql;
    nx::odbc::UpdateTable updateTable;
  };
  virtual std::optional<Source> MakeSource() = 0;
  // "SELECT * FROM" the device's table, in the order of its primary key when it has one, so
  // that a record keeps its position when it is written.
  std::optional<Source> TableSource();
  // The statement of a table's result set: its name bare or quoted as the model writes it,
  // its key's order; nothing (1506 logged once) when the name cannot be written.
  std::optional<std::u16string> TableStatement(const std::u16string& table);
  virtual CellAddress CellOf(const std::u16string& address) const = 0;
  // A read or write of a cell whose record does not exist: by default the read is
  // invalidated and the write fails with the framework's message.
  virtual void MissingRecord(CScanTag& record, bool write);
  // Whether a requery failure is worth its message (once until the next success).
  virtual bool ReportsRequeryFailure() { return true; }

  void Process() override;
  void Close() override;
  // Opens the result set when it is not open and reads it again with the records that the
  // pass's requests address; the requery number of the pass (0: no result set).
  uint64_t BeginPass(const std::vector<CScanTag*>& records);
  virtual void Serve(CScanTag& record, uint64_t requery);
  void ServeRead(CScanTag& record, uint64_t requery);
  void ServeWrite(CScanTag& record);
  bool IsMySql();
  // Logs the reason of an open failure once until the next open succeeds.
  template <typename... Args>
  void ReportOpenFailure(UINT id, const Args&... args) {
    if (!m_openFailureReported || RepeatsFailureReports()) FwLogMessage(id, args...);
    m_openFailureReported = true;
  }
  // The name quoted for SQL with the data source's identifier quote; nothing (1506 logged
  // once) when it cannot be.
  std::optional<std::u16string> QuotedName(const std::u16string& name);
  // Reads the result set again, and the records of the requests (when given); the number of
  // this requery (0: no result set).
  uint64_t Requery(const std::vector<CScanTag*>* records = nullptr);
  // Serves the requests in order; the rest goes back to the framework when the pass is to
  // end early.
  void ServeAll(const std::vector<CScanTag*>& records, uint64_t& requery);
  // Ends the pass's reading of the result set (its cursor holds the data source's locks).
  void EndPass();

  // Runs after the result set was opened.
  virtual void Opened() {}
  // Runs after each successful requery (a DatabaseError counts as the requery's failure).
  virtual void Requeried() {}
  // Whether every pass counts the records (so that the requery asks for all of them).
  virtual bool CountsRecords() const { return false; }

  std::unique_ptr<CTagRecordset> m_recordset;

 private:
  void Open();

  uint64_t m_requeries = 0;
  bool m_openFailureReported = false;
  bool m_requeryFailureReported = false;
};

class CFixedTableAccess final : public CResultSetAccess {
 public:
  using CResultSetAccess::CResultSetAccess;
  ~CFixedTableAccess() override { Stop(); }

 protected:
  std::optional<Source> MakeSource() override { return TableSource(); }
  CellAddress CellOf(const std::u16string& address) const override { return ParseTableCell(address); }
};

// The dynamic table: one current record that internal tags move and column tags show.
class CDynamicTableAccess final : public CResultSetAccess {
 public:
  using CResultSetAccess::CResultSetAccess;
  ~CDynamicTableAccess() override { Stop(); }

 protected:
  std::optional<Source> MakeSource() override { return TableSource(); }
  CellAddress CellOf(const std::u16string& address) const override;
  void MissingRecord(CScanTag& record, bool write) override;
  bool ReportsRequeryFailure() override;
  void Serve(CScanTag& record, uint64_t requery) override;
  void Opened() override { m_current = 0; }
  // The record count of the pass, read with the requery.
  void Requeried() override { m_recordset->GetRecordCount(); }
  bool CountsRecords() const override { return true; }

 private:
  void ServeInternalRead(CScanTag& record);
  void ServeInternalWrite(CScanTag& record);
  bool AtBeginning();
  bool AtEnd();

  // The current record's index: -1 before the first, the record count after the last.
  long long m_current = 0;
};

class CQueryAccess final : public CResultSetAccess {
 public:
  using CResultSetAccess::CResultSetAccess;
  ~CQueryAccess() override { Stop(); }

  // The quiet time before a pass of a device with a trigger column, in steps of the wait.
  static constexpr int kQuietSteps = 5;
  static constexpr std::chrono::milliseconds kSettleStep{250};

 protected:
  void Run() override;
  void Process() override;
  std::optional<Source> MakeSource() override;
  CellAddress CellOf(const std::u16string& address) const override { return ParseQueryCell(address); }

 private:
  // Waits until the queue length and the tag count stayed the same for kQuietSteps waits;
  // true when stopped meanwhile.
  bool Settle();
};

}  // namespace nx::odbc_common
