/*
 * Serves queued tag requests from a database result set that is kept open between passes. A pass
 * takes the queued requests, opens the set if there is none, requeries it, then answers reads from
 * it and writes column values into it. The requery number ties these steps together: it tells
 * which values cached in the tags are current, and 0 means that the pass has no usable set. The
 * derived classes add a movable current record and a query with its own timing and order of
 * requests.
 */
#include "drivers/dbsim/odbc_common/result_set_access.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/contract/device.h"
#include "common/odbc/connect_string.h"
#include "common/odbc/select_text.h"
#include "common/values/datatype.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/value_text.h"
#include "drivers/dbsim/odbc_common/wide_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::odbc_common {
namespace {

// A DWord's text read as a whole unsigned number: the framework's text conversion reads
// integers as signed 32-bit numbers, which would cut values above 2147483647.
DWORD UnsignedOf(const std::u16string& text) {
  // Skips blanks and a sign and reads digits up to the first other character, so "12.5" gives 12
  // and a text without digits gives 0.
  size_t at = text.find_first_not_of(u" \t");
  if (at == std::u16string::npos) return 0;
  const bool negative = text[at] == u'-';
  if (negative || text[at] == u'+') ++at;
  long long value = 0;
  // The check on value ends the loop once the 32-bit range is left, so a long number cannot
  // overflow value: "99999999999" stops at 9999999999 and is then cut to 4294967295.
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value <= 0xFFFFFFFFLL; ++at)
    value = value * 10 + (text[at] - u'0');
  value = std::min(value, 0xFFFFFFFFLL);
  // A negative number wraps around in 32 bits: "-1" becomes 4294967295.
  return static_cast<DWORD>(negative ? -value : value);
}

void DeliverText(CScanTag& record, const std::u16string& text) {
  if (record.dataType == DATATYPE_DWORD) {
    record.value.SetDWord(UnsignedOf(text));
  } else {
    record.value.SetString(text.c_str());
  }
  FwTagUpdate(&record, false, nullptr, nullptr);
}

void DeliverDate(CScanTag& record, double date) {
  record.value.SetDouble(date);
  FwTagUpdate(&record, false, nullptr, nullptr);
}

void CompleteWrite(CScanTag& record, bool success, bool logFailure) {
  FwCompleteWrite(&record, success, logFailure, kOwnWriteHandles, false);
}

}  // namespace

CResultSetAccess::~CResultSetAccess() { Stop(); }

bool CResultSetAccess::IsMySql() { return IsMySqlDevice(m_device); }

std::optional<std::u16string> CResultSetAccess::QuotedName(const std::u16string& name) {
  auto quoted = TableNameInSql(name, IsMySql(), m_connection.IdentifierQuote());
  if (!quoted) {
    CString reason;
    reason.Format(ModuleText(strings::kNameNotUsable), name.c_str());
    ReportOpenFailure(strings::kOpenFailed, DeviceName(), static_cast<const WCHAR*>(reason));
  }
  return quoted;
}

// The recordset was built on m_connection, so it goes before the base class closes.
void CResultSetAccess::Close() {
  m_recordset.reset();
  CDeviceAccess::Close();
}

// When connecting, making the source or opening fails, m_recordset stays null, which is how the
// rest of the pass sees that there is no set. The new recordset is held in a local until its Open
// has returned, so an exception cannot leave a half-opened one behind.
void CResultSetAccess::Open() {
  Close();
  if (!Connect()) return;
  try {
    const std::optional<Source> source = MakeSource();
    if (!source) return;
    auto recordset = std::make_unique<CTagRecordset>(m_connection, WideText(m_channelProp->GetDataSource()));
    recordset->Open(source->sql, source->updateTable);
    m_recordset = std::move(recordset);
    m_openFailureReported = false;
    Opened();
  } catch (const DatabaseError& error) {
    ReportOpenFailure(strings::kOpenFailed, DeviceName(), error.text.c_str());
  } catch (const std::bad_alloc&) {
    ReportOpenFailure(strings::kOpenOutOfMemory, DeviceName());
  }
}

// Returns the number of the new requery, or 0 on failure; the counter is raised before it is
// returned, so the first success gives 1 if it starts at 0. A failure is logged once until a
// requery succeeds again.
uint64_t CResultSetAccess::Requery(const std::vector<CScanTag*>* records) {
  if (m_recordset == nullptr) return 0;
  const auto failed = [this](UINT id, const auto&... args) {
    if (!m_requeryFailureReported && ReportsRequeryFailure()) {
      FwLogMessage(id, DeviceName(), args...);
      m_requeryFailureReported = true;
    }
    // The connection may be gone (a server restart): the next pass connects again.
    Close();
    return uint64_t{0};
  };
  try {
    std::vector<long long> rows;
    for (CScanTag* record : records != nullptr ? *records : std::vector<CScanTag*>{}) {
      if (!TagFields<OdbcTagFields>(*record).internalTag)
        rows.push_back(CellOf(TagFields<OdbcTagFields>(*record).accessTag->address).row);
    }
    // The records up to the last one the requests address and the one after it (whether a
    // record is the last), unless the pass counts them all.
    const long long wanted =
        rows.empty() || CountsRecords() ? 0 : std::max(*std::max_element(rows.begin(), rows.end()), 0LL) + 2;
    // Rows 0 and 4 give a limit of 6, that is records 0 to 5. A negative row counts as 0 and gives
    // 2. With no rows the limit is 0.
    m_recordset->Requery(wanted);
    m_recordset->ReadRecords(rows);
    Requeried();
    m_requeryFailureReported = false;
    return ++m_requeries;
  } catch (const DatabaseError& error) {
    return failed(strings::kRequeryFailed, error.text.c_str());
  } catch (const std::bad_alloc&) {
    return failed(strings::kRequeryOutOfMemory);
  }
}

uint64_t CResultSetAccess::BeginPass(const std::vector<CScanTag*>& records) {
  if (m_recordset == nullptr) Open();
  return Requery(&records);
}

// Serves in the given order and hands the number of the latest requery back through requery. When
// the pass is to end, the requests not yet served are released, so none is left without an answer
// or a release.
void CResultSetAccess::ServeAll(const std::vector<CScanTag*>& records, uint64_t& requery) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (PassEnding()) {
      for (; i < records.size(); ++i) FwReleaseRequest(records[i]);
      return;
    }
    CScanTag& record = *records[i];
    const bool columnWrite = record.flags.writeRequest && !TagFields<OdbcTagFields>(record).internalTag;
    Serve(record, requery);
    // With MySQL, later reads in the same pass must not be answered from values cached before the
    // write, so a new requery number makes those stale. If the requery fails, requery becomes 0
    // and the remaining column reads fail.
    if (columnWrite && IsMySql()) requery = Requery();
  }
}

void CResultSetAccess::EndPass() {
  if (m_recordset != nullptr) m_recordset->EndPass();
}

// The lock is held to the end of the pass. Just the requests counted at the start are taken; later
// ones wait for the next pass.
void CResultSetAccess::Process() {
  const auto lock = LockForPass();
  const std::size_t count = QueuedCount();
  if (count == 0) return;
  const std::vector<CScanTag*> records = TakeRequests(count);
  uint64_t requery = BeginPass(records);
  ServeAll(records, requery);
  EndPass();
}

// A read of a missing record invalidates the tag but leaves the device's error state alone, unlike
// fail in ServeRead.
void CResultSetAccess::MissingRecord(CScanTag& record, bool write) {
  if (write) {
    CompleteWrite(record, false, true);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
}

void CResultSetAccess::Serve(CScanTag& record, uint64_t requery) {
  if (record.flags.writeRequest) {
    ServeWrite(record);
  } else {
    ServeRead(record, requery);
  }
}

void CResultSetAccess::ServeRead(CScanTag& record, uint64_t requery) {
  CAccessTag& tag = *TagFields<OdbcTagFields>(record).accessTag;
  const bool isDate = record.dataType == DATATYPE_DATE;
  // The access tag keeps its last text and date with their requery number, so a second read under
  // the same number does not touch the recordset. 0 is excluded because it marks a failed requery.
  if (requery != 0 && tag.cachedRequery == requery) {
    ClearReport(record);
    if (isDate) {
      DeliverDate(record, tag.cachedDate);
    } else {
      DeliverText(record, tag.cachedText);
    }
    return;
  }
  const auto fail = [&] {
    FwUpdateDeviceErrorState(m_device, true, false);
    FwTagInvalidate(&record, nullptr, nullptr);
  };
  if (m_recordset == nullptr || requery == 0) return fail();
  try {
    const CellAddress cell = CellOf(tag.address);
    if (!m_recordset->HasRecord(cell.row)) return MissingRecord(record, false);
    std::u16string text;
    m_recordset->GetFieldText(cell.row, cell.column, text);
    tag.cachedRequery = requery;
    tag.cachedText = text;
    tag.cachedDate = isDate ? ColumnTextToDate(text) : 0;
    ClearReport(record);
    FwUpdateDeviceErrorState(m_device, false, false);
    if (isDate) {
      DeliverDate(record, tag.cachedDate);
    } else {
      DeliverText(record, text);
    }
  } catch (const DatabaseError& error) {
    ReportForTag(record, strings::kReadFailed, tag.address.c_str(), DeviceName(), error.text.c_str());
    fail();
  } catch (const std::bad_alloc&) {
    ReportForTag(record, strings::kReadOutOfMemory, tag.address.c_str(), DeviceName());
    fail();
  }
}

// logFailure is false where ReportForTag has already been given the cause, and true where there is
// no message yet: no recordset, or a SetFieldText that returns false.
void CResultSetAccess::ServeWrite(CScanTag& record) {
  CAccessTag& tag = *TagFields<OdbcTagFields>(record).accessTag;
  CString value;
  try {
    value = WriteText(record);
    const CellAddress cell = CellOf(tag.address);
    if (m_recordset == nullptr) return CompleteWrite(record, false, true);
    if (!m_recordset->HasRecord(cell.row)) return MissingRecord(record, true);
    const bool written = m_recordset->SetFieldText(cell.row, cell.column, WideText(value));
    ClearReport(record);
    CompleteWrite(record, written, !written);
  } catch (const DatabaseError& error) {
    ReportForTag(record, strings::kWriteFailed, static_cast<const WCHAR*>(value), tag.address.c_str(), DeviceName(),
                 error.text.c_str());
    CompleteWrite(record, false, false);
  } catch (const std::bad_alloc&) {
    ReportForTag(record, strings::kWriteOutOfMemory, static_cast<const WCHAR*>(value), tag.address.c_str(),
                 DeviceName());
    CompleteWrite(record, false, false);
  }
}

std::optional<std::u16string> CResultSetAccess::TableStatement(const std::u16string& table) {
  const auto quoted = QuotedName(table);
  if (!quoted) return std::nullopt;
  return u"SELECT * FROM " + *quoted + nx::odbc::KeyOrder(m_connection, table, m_connection.IdentifierQuote());
}

std::optional<CResultSetAccess::Source> CResultSetAccess::TableSource() {
  const std::u16string table = WideText(m_deviceProp->GetTable());
  const auto sql = TableStatement(table);
  if (!sql) return std::nullopt;
  // This QuotedName repeats the call that has just succeeded in TableStatement, so its result is
  // used unchecked.
  return Source{*sql, {*QuotedName(table), table, m_connection.IdentifierQuote()}};
}

// The column is what follows the last dot ("a.b.c" gives "c"); an address without a dot gives an
// empty column. The row does not come from the address: column tags follow the current record.
CellAddress CDynamicTableAccess::CellOf(const std::u16string& address) const {
  const size_t dot = address.rfind(u'.');
  return {dot == std::u16string::npos ? std::u16string() : address.substr(dot + 1), m_current};
}

// m_current counts from 0 and runs from -1 (before the first record) to the record count (after
// the last). An empty table is at both ends at once. The test needs a recordset, which
// ServeInternalWrite checks first.
bool CDynamicTableAccess::AtBeginning() { return m_recordset->GetRecordCount() == 0 || m_current < 0; }

bool CDynamicTableAccess::AtEnd() {
  return m_recordset->GetRecordCount() == 0 || m_current >= m_recordset->GetRecordCount();
}

// A table without records has nothing that a failed requery could have changed.
bool CDynamicTableAccess::ReportsRequeryFailure() {
  return m_recordset != nullptr && m_recordset->GetKnownRecordCount() > 0;
}

// Unlike the base class, this reports a reason for the tag, so a failed write is completed with
// logFailure false, and a read also sets the device's error state.
void CDynamicTableAccess::MissingRecord(CScanTag& record, bool write) {
  const std::u16string& address = TagFields<OdbcTagFields>(record).accessTag->address;
  const CString reason = ModuleText(strings::kNoCurrentRecord);
  if (write) {
    ReportForTag(record, strings::kWriteFailed, static_cast<const WCHAR*>(WriteText(record)), address.c_str(),
                 DeviceName(), static_cast<const WCHAR*>(reason));
    CompleteWrite(record, false, false);
    return;
  }
  ReportForTag(record, strings::kReadFailed, address.c_str(), DeviceName(), static_cast<const WCHAR*>(reason));
  FwUpdateDeviceErrorState(m_device, true, false);
  FwTagInvalidate(&record, nullptr, nullptr);
}

// Internal tags are answered from the position and the record count, not from a column. A database
// error must still finish the request, as a failed write or an invalid tag.
void CDynamicTableAccess::Serve(CScanTag& record, uint64_t requery) {
  if (!TagFields<OdbcTagFields>(record).internalTag) return CResultSetAccess::Serve(record, requery);
  // The record count, read with the pass's requery, cannot fail here but after a requery
  // within the pass.
  try {
    if (record.flags.writeRequest) {
      ServeInternalWrite(record);
    } else {
      ServeInternalRead(record);
    }
  } catch (const DatabaseError&) {
    if (record.flags.writeRequest) {
      CompleteWrite(record, false, false);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
  }
}

void CDynamicTableAccess::ServeInternalWrite(CScanTag& record) {
  const std::u16string& address = TagFields<OdbcTagFields>(record).accessTag->address;
  if (m_recordset == nullptr) return CompleteWrite(record, false, true);
  const long long count = m_recordset->GetRecordCount();
  switch (InternalTagOf(address)) {
    case InternalTag::kMoveFirst:
      if (!AtBeginning()) m_current = 0;
      break;
    case InternalTag::kMoveLast:
      m_current = count;
      break;
    case InternalTag::kMoveNext:
      if (!AtEnd()) ++m_current;
      break;
    case InternalTag::kMovePrev:
      if (!AtBeginning()) --m_current;
      break;
    case InternalTag::kMove:
      // The target is kept within -1 and count: at position 3 of 10 records, -20 gives -1 and 20
      // gives 10.
      m_current = std::clamp<long long>(m_current + record.writeValue.GetLong(), -1, count);
      break;
    default:
      // The tags for the current record and the record count end up here too: they can be read but
      // not written.
      return CompleteWrite(record, false, true);
  }
  ClearReport(record);
  CompleteWrite(record, true, false);
}

void CDynamicTableAccess::ServeInternalRead(CScanTag& record) {
  const std::u16string& address = TagFields<OdbcTagFields>(record).accessTag->address;
  const InternalTag tag = InternalTagOf(address);
  if (tag == InternalTag::kNone) {
    FwLogMessage(strings::kInvalidInternalTag, address.c_str(), DeviceName());
    FwDeactivateTag(&record);
    return;
  }
  long value = 0;
  if (tag == InternalTag::kCurrentRecord || tag == InternalTag::kRecordCount) {
    if (m_recordset == nullptr) {
      FwTagInvalidate(&record, nullptr, nullptr);
      return;
    }
    // The position is shown counted from 1, so 0 means before the first record and, with 10
    // records, 11 means after the last.
    value = static_cast<long>(tag == InternalTag::kCurrentRecord ? m_current + 1 : m_recordset->GetRecordCount());
  }
  ClearReport(record);
  record.value.SetLong(value);
  FwTagUpdate(&record, false, nullptr, nullptr);
}

std::optional<CResultSetAccess::Source> CQueryAccess::MakeSource() {
  const std::u16string sql = WideText(m_deviceProp->GetQuery());
  if (sql.find_first_not_of(u" \t\r\n") == std::u16string::npos) {
    ReportOpenFailure(strings::kQueryEmpty);
    return std::nullopt;
  }
  if (!nx::odbc::IsSingleSelect(sql)) {
    ReportOpenFailure(strings::kOnlySelectQueries);
    return std::nullopt;
  }
  Source source{sql, {}};
  const nx::odbc::SelectedTableName table = nx::odbc::SelectedTable(sql);
  if (table.name.empty()) return source;  // rows of several tables: read only
  const std::u16string quote = m_connection.IdentifierQuote();
  // A name that the query wrote without quotes is passed on without a quote character. If no
  // usable name results, updateTable stays empty, as it does for several tables.
  const auto name = nx::odbc::QuoteIdentifier(table.name, table.quoted ? quote : u"");
  if (name) source.updateTable = {*name, table.name, quote};
  return source;
}

// A pass is preceded by settling only when a trigger column is set and there are tags. The
// interval is at least 1 ms, so a setting of 0 still waits between passes.
void CQueryAccess::Run() {
  while (!Stopping()) {
    if (!m_deviceProp->GetTriggerColumn().IsEmpty() && TagCount() > 0 && Settle()) return;
    Process();
    if (WaitForStop(std::chrono::milliseconds(std::max(m_deviceProp->GetQueryInterval(), 1)))) return;
  }
}

// Waits until the queue and the tag count have stayed the same for kQuietSteps steps in a row; a
// change starts the count again. True means that a stop ended the wait.
bool CQueryAccess::Settle() {
  std::size_t queued = QueuedCount();
  std::size_t tags = TagCount();
  for (int quiet = 0; quiet < kQuietSteps;) {
    if (WaitForStop(kSettleStep)) return true;
    const std::size_t nowQueued = QueuedCount();
    const std::size_t nowTags = TagCount();
    if (nowQueued != queued || nowTags != tags) {
      queued = nowQueued;
      tags = nowTags;
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return false;
}

// Serves the trigger column's reads last, after a short wait, so that the other values of the pass
// are delivered before it. Writes to the trigger column stay in the first group.
void CQueryAccess::Process() {
  const std::u16string trigger = WideText(m_deviceProp->GetTriggerColumn());
  const auto lock = LockForPass();
  const std::size_t count = QueuedCount();
  if (count == 0) return;
  const std::vector<CScanTag*> records = TakeRequests(count);
  uint64_t requery = BeginPass(records);
  std::vector<CScanTag*> first;
  std::vector<CScanTag*> triggerReads;
  for (CScanTag* record : records) {
    const bool triggerRead = !record->flags.writeRequest && !trigger.empty() &&
                             CString(CellOf(TagFields<OdbcTagFields>(*record).accessTag->address).column.c_str())
                                     .CompareNoCase(trigger.c_str()) == 0;
    (triggerRead ? triggerReads : first).push_back(record);
  }
  ServeAll(first, requery);
  EndPass();  // the trigger column's records were read ahead with the others
  if (triggerReads.empty()) return;
  // A stop during the wait releases the trigger reads unanswered.
  if (WaitInPass(kSettleStep)) {
    for (CScanTag* record : triggerReads) FwReleaseRequest(record);
    return;
  }
  ServeAll(triggerReads, requery);
  EndPass();
}

}  // namespace nx::odbc_common
