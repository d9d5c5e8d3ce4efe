#include "plugins/tablogger/runtime/log_group.h"

#include <algorithm>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/win/clock.h"
#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/report_flags.h"
#include "plugins/tablogger/runtime/runtime_executive.h"
#include "plugins/tablogger/runtime/subscription_manager.h"
#include "plugins/tablogger/runtime/table_setup.h"

namespace nx::tablogger {
namespace {

constexpr UINT kMsgWriteFailed = 50006;
constexpr UINT kMsgOpenFailed = 50008;
constexpr UINT kMsgNotAppendable = 50020;
constexpr UINT kMsgWriteNotDone = 50025;
constexpr UINT kMsgValidationFailed = 50028;
constexpr UINT kMsgEmptyDataMap = 50255;
constexpr UINT kMsgItemRefused = 50261;
constexpr UINT kMsgNoItems = 50264;

const WCHAR* Chars(const CString& text) { return static_cast<const WCHAR*>(text); }
bool IsDataMapEmpty(const CConfigLogGroup& group) {
  for (const auto& [key, alias] : group.TableAliases) {
    for (const CConfigColumnAlias* column : {&alias.Name, &alias.Value, &alias.Quality, &alias.Timestamp}) {
      if (!column->ColumnHeader.IsEmpty()) return false;
    }
  }
  return true;
}

}  // namespace

CLogGroup::CLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime)
    : m_runtime(runtime),
      m_configuredTableName(configuration.TableName),
      m_configuredAliases(configuration.TableAliases),
      m_database(GroupLogin(configuration)),
      m_reopenStart(GetTickCount()) {
  m_configuration.CopyFrom(configuration);
}

CLogGroup::~CLogGroup() {
  if (ILoggerHostCallback* host = Host()) {
    for (const auto& item : m_items) item->Release(*host);
    for (const auto& trigger : m_triggers) trigger->ReleaseItems(*host);
  }
  Close();
}

ILoggerHostCallback* CLogGroup::Host() const { return m_runtime.GetCallback(); }

std::u16string CLogGroup::GetName() const { return ToU16(m_configuration.Name); }

uint64_t CLogGroup::GetInsertionCount() const {
  std::lock_guard lock(m_databaseLock);
  return m_insertionCount;
}

bool CLogGroup::Initialize() {
  m_tags.Create(m_runtime, GetName(), ToU16(m_configuration.Description), weak_from_this());
  std::lock_guard lock(m_itemLock);
  for (const CConfigLogItem& item : m_configuration.Items)
    m_items.push_back(std::make_unique<CLogItem>(ToU16(item.ItemID), item.DataType, this));
  for (const CConfigTrigger& trigger : m_configuration.Triggers)
    m_triggers.push_back(std::make_unique<CLogTrigger>(trigger));
  return true;
}

bool CLogGroup::WaitForCompletion(bool& flag) {
  std::unique_lock lock(m_completionLock);
  const bool done = m_completed.wait_for(lock, kServiceStopBound, [&] { return flag; });
  flag = false;
  return done;
}

void CLogGroup::Complete(bool& flag) {
  {
    std::lock_guard lock(m_completionLock);
    flag = true;
  }
  m_completed.notify_all();
}

bool CLogGroup::Start() {
  const auto dataSource = m_runtime.GetDataSources().GetDataSource(
      ToU16(m_configuration.DataSource),
      std::chrono::milliseconds(std::max(m_configuration.DataSourceTimerTickThrottleMs, 1)));
  if (dataSource == nullptr || !dataSource->Subscribe(shared_from_this())) return false;
  m_dataSource = dataSource;
  return WaitForCompletion(m_subscribed);
}

void CLogGroup::Stop() { SetRegistered(false); }

void CLogGroup::Uninitialize() {
  const auto dataSource = m_dataSource.lock();
  if (dataSource == nullptr) return;
  dataSource->Unsubscribe(GetName());
  WaitForCompletion(m_unsubscribed);
}

void CLogGroup::OnSubscribeComplete() {
  SetRegistered(m_configuration.EnabledAtRuntime);
  Complete(m_subscribed);
}

void CLogGroup::OnUnsubscribeComplete() {
  {
    std::lock_guard lock(m_registrationLock);
    m_tags.Forget();
  }
  Complete(m_unsubscribed);
}

void CLogGroup::SetRegistered(bool enable) {
  std::lock_guard lock(m_registrationLock);
  ILoggerHostCallback* host = Host();
  if (enable) {
    if (host == nullptr) return;
    {
      std::lock_guard database(m_databaseLock);
      if (!CheckConfiguration(m_configuration, GetDbmsKind(m_configuration.DataSource))) return;
    }
    m_tags.SetEnabled(AddServerItemReferences() != 0);
    for (const auto& trigger : m_triggers) trigger->ReferenceItems(*host);
    return;
  }
  if (!m_tags.IsEnabled()) return;
  for (const auto& trigger : m_triggers) {
    if (trigger->GetConfiguration().StopSnapshot) {
      trigger->Reset();
      EvaluateTriggers();
    }
    if (host != nullptr) trigger->ReleaseItems(*host);
  }
  DeleteServerItemReferences();
  Close();
  m_tags.SetEnabled(false);
  m_tags.SetTriggered(false);
  // The next enable starts again from the configured table: its name, and the column types
  // as configured rather than as the last validation read them from the database.
  std::lock_guard database(m_databaseLock);
  std::lock_guard create(m_createLock);
  m_tableCreated = false;
  m_configuration.TableName = m_configuredTableName;
  m_configuration.TableAliases = m_configuredAliases;
}

int CLogGroup::AddServerItemReferences() {
  std::lock_guard lock(m_itemLock);
  if (m_items.empty()) {
    if ((m_reportFlags & kReportedNoItems) == 0) LogMsg(kMsgNoItems, Chars(m_configuration.Name));
    m_reportFlags |= kReportedNoItems;
    return 0;
  }
  m_reportFlags &= ~kReportedNoItems;
  ILoggerHostCallback& host = *Host();
  const auto refused =
      std::stable_partition(m_items.begin(), m_items.end(), [&](const std::unique_ptr<CLogItem>& item) {
        const auto configured =
            std::find_if(m_configuration.Items.begin(), m_configuration.Items.end(),
                         [&](const CConfigLogItem& entry) { return ToU16(entry.ItemID) == item->GetItemId(); });
        const DWORD rate = configured != m_configuration.Items.end() ? static_cast<DWORD>(configured->UpdateRateMS)
                                                                     : static_cast<DWORD>(m_configuration.UpdateRateMS);
        if (item->Reference(host, rate)) return true;
        LogMsg(kMsgItemRefused, item->GetItemId().c_str(), Chars(m_configuration.Name));
        return false;
      });
  m_items.erase(refused, m_items.end());
  return static_cast<int>(m_items.size());
}

void CLogGroup::DeleteServerItemReferences() {
  std::lock_guard lock(m_itemLock);
  if (ILoggerHostCallback* host = Host()) {
    for (const auto& item : m_items) item->Release(*host);
  }
}

void CLogGroup::OnInternalTagWrite(CTag* tag, const VARIANT& value, DWORD transaction) {
  {
    std::lock_guard lock(m_registrationLock);
    VARIANT enabled;
    VariantInit(&enabled);
    if (m_tags.Is(GroupTags::kEnabled, tag) && SUCCEEDED(VariantChangeType(&enabled, &value, 0, VT_BOOL)) &&
        (enabled.boolVal != 0) != m_tags.IsEnabled())
      SetRegistered(enabled.boolVal != 0);
  }
  m_tags.CompleteWrite(tag, transaction);
}

void CLogGroup::OnItemChanged(const FILETIME&) {
  std::lock_guard lock(m_timeLock);
  ++m_reportedChanges;
}

void CLogGroup::SetErrorState(bool error) { m_tags.SetError(error); }

void CLogGroup::Service() {
  if (!m_tags.IsEnabled()) return;
  bool open = false;
  {
    std::lock_guard lock(m_databaseLock);
    const DWORD now = GetTickCount();
    if ((m_recordset == nullptr || !m_recordset->IsOpen()) &&
        nx::win::TickElapsed(now, m_reopenStart) > kReopenIntervalMs) {
      SetErrorState(!Open());
      m_reopenStart = GetTickCount();
    }
    open = m_recordset != nullptr && m_recordset->IsOpen();
  }
  if (open) EvaluateTriggers();
}

bool CLogGroup::Open() {
  std::lock_guard lock(m_databaseLock);
  const DWORD start = GetTickCount();
  Close();
  if (!m_database.IsOpen() && !m_database.Connect()) return false;
  const auto bound = m_database.Bound(kCallSectionBound);
  if (IsDataMapEmpty(m_configuration)) {
    if ((m_reportFlags & kReportedEmptyDataMap) == 0) LogMsg(kMsgEmptyDataMap, Chars(m_configuration.Name));
    m_reportFlags |= kReportedEmptyDataMap;
  } else {
    m_reportFlags &= ~kReportedEmptyDataMap;
  }
  {
    std::lock_guard create(m_createLock);
    if (m_configuration.AutoGenerateTable != kUseExistingTable && !m_tableCreated) {
      m_tableCreated = true;
      if (!AutoCreateTable(m_configuration, m_database, m_reportFlags)) return false;
    }
  }
  CString reason;
  std::vector<std::u16string> columns;
  if (!ValidateTable(m_configuration, m_database, columns, reason)) {
    if ((m_reportFlags & kReportedValidationFailure) == 0)
      LogMsg(kMsgValidationFailed, Chars(m_configuration.Name), Chars(m_configuration.TableName), Chars(reason));
    m_reportFlags |= kReportedValidationFailure;
    return false;
  }
  m_reportFlags &= ~kReportedValidationFailure;
  auto recordset = std::make_unique<CLogRecordset>(m_database.GetConnection(), ToU16(m_configuration.TableName),
                                                   std::move(columns), m_database.GetIdentifierQuote());
  if (!recordset->Open()) {
    if ((m_reportFlags & kReportedOpenFailure) == 0)
      LogMsg(kMsgOpenFailed, Chars(m_configuration.Name), recordset->LastError().c_str());
    m_reportFlags |= kReportedOpenFailure;
    return false;
  }
  m_reportFlags &= ~kReportedOpenFailure;
  m_recordset = std::move(recordset);
  m_tags.SetTimeToOpen(nx::win::TickElapsed(GetTickCount(), start));
  return true;
}

void CLogGroup::Close() {
  std::lock_guard lock(m_databaseLock);
  m_recordset.reset();
  m_database.Close();
}

void CLogGroup::EvaluateTriggers() {
  for (const auto& trigger : m_triggers) {
    bool change = false;
    bool snapshot = false;
    const bool active = trigger->Evaluate(change, snapshot);
    if (active && change) LogOnChange();
    if (snapshot) LogData(true);
    m_tags.SetTriggered(active);
  }
}

void CLogGroup::LogOnChange() {
  std::lock_guard lock(m_databaseLock);
  uint64_t reported = 0;
  {
    std::lock_guard times(m_timeLock);
    reported = m_reportedChanges;
    if (reported == m_loggedChanges) return;
  }
  // Changes that came while the last write ran may already be in it.
  // A write that fails leaves the changes to be logged by the next one.
  if (HasUnloggedChanges() && LogData(false) == 0) return;
  std::lock_guard times(m_timeLock);
  m_loggedChanges = reported;
}

bool CLogGroup::HasUnloggedChanges() {
  std::lock_guard lock(m_itemLock);
  return std::any_of(m_items.begin(), m_items.end(),
                     [](const std::unique_ptr<CLogItem>& item) { return IsUnlogged(*item, item->Read()); });
}

int CLogGroup::LogData(bool force) {
  std::lock_guard lock(m_databaseLock);
  if (m_recordset == nullptr || !m_recordset->IsOpen()) return 0;
  if (!m_recordset->CanAppend()) {
    if (FirstWriteFailure()) LogMsg(kMsgNotAppendable);
    return 0;
  }
  const auto bound = m_database.Bound(kCallSectionBound);
  m_inTransaction = true;
  m_database.BeginTrans();
  m_writeFailed = false;
  m_writtenChanges.clear();
  WriteRows(force);
  if (!m_writeFailed && m_database.EndTrans(true)) {
    m_inTransaction = false;
    for (const auto& [item, changes] : m_writtenChanges) item->SetLoggedChanges(changes);
    m_writtenChanges.clear();
    ++m_insertionCount;
    m_tags.SetInsertionCount(m_insertionCount);
    return 1;
  }
  if (!m_writeFailed) ReportWriteFailure(m_database.GetConnection().LastError());
  if (m_inTransaction) m_database.EndTrans(false);
  m_inTransaction = false;
  m_writtenChanges.clear();
  Close();
  return 0;
}

bool CLogGroup::FirstWriteFailure() {
  m_writeFailed = true;
  const bool first = (m_reportFlags & kReportedWriteFailure) == 0;
  m_reportFlags |= kReportedWriteFailure;
  return first;
}

void CLogGroup::ReportConversionFailure() {
  if (FirstWriteFailure()) LogMsg(kMsgWriteNotDone, Chars(m_configuration.TableName), Chars(m_configuration.Name));
}

void CLogGroup::ReportWriteFailure(const std::u16string& reason) {
  if (FirstWriteFailure()) LogMsg(kMsgWriteFailed, Chars(m_configuration.Name), reason.c_str());
}

bool CLogGroup::SetRowFields(const CConfigTableAlias& alias, const CLogItem& item, const CLogItem::State& state,
                             bool force) {
  std::lock_guard lock(m_databaseLock);
  FILETIME time = force ? state.lastUpdate : state.lastChange;
  if (m_configuration.LocalTimestamps) {
    FILETIME local{};
    if (FileTimeToLocalFileTime(&time, &local)) time = local;
  }
  bool noColumn = false;
  bool notConverted = false;
  const auto set = [&](const CConfigColumnAlias& column, const VARIANT& value) {
    if (column.ColumnHeader.IsEmpty()) return;
    const auto result = m_recordset->SetValue(column.Ordinal, value, column.SqlDataType);
    noColumn = noColumn || result == CLogRecordset::SetResult::kNoColumn;
    notConverted = notConverted || result == CLogRecordset::SetResult::kNotConverted;
  };
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocStringLen(item.GetItemId().data(), static_cast<UINT>(item.GetItemId().size()));
  set(alias.Name, name);
  VariantClear(&name);
  set(alias.Value, state.value.Get());
  VARIANT quality;
  VariantInit(&quality);
  quality.vt = VT_I2;
  quality.iVal = static_cast<SHORT>(state.quality);
  set(alias.Quality, quality);
  if (!alias.Timestamp.ColumnHeader.IsEmpty())
    noColumn = !m_recordset->SetTimestamp(alias.Timestamp.Ordinal, time) || noColumn;
  // A value that does not convert to its column's type abandons the write: it is neither
  // written as NULL nor taken for a successful write.
  if (notConverted) ReportConversionFailure();
  if (noColumn) ReportWriteFailure(u"The table has no column of the data map");
  return !noColumn && !notConverted;
}

void CNarrowLogGroup::WriteRows(bool force) {
  std::lock_guard lock(m_itemLock);
  const CConfigTableAlias& alias = m_configuration.TableAliases.begin()->second;
  for (const auto& item : m_items) {
    m_recordset->AddNew();
    const CLogItem::State state = item->Read();
    if (force || IsUnlogged(*item, state)) {
      if (!force) m_writtenChanges.emplace_back(item.get(), state.changes);
      if (!SetRowFields(alias, *item, state, force)) continue;
    }
    if (!m_recordset->Update()) ReportWriteFailure(m_recordset->LastError());
  }
}

void CWideLogGroup::WriteRows(bool force) {
  std::lock_guard lock(m_itemLock);
  m_recordset->AddNew();
  for (const auto& item : m_items) {
    // The row holds every item: a change write takes in the changes of all of them.
    const CLogItem::State state = item->Read();
    if (!force) m_writtenChanges.emplace_back(item.get(), state.changes);
    const auto alias = m_configuration.TableAliases.find(CString(item->GetItemId().c_str()));
    if (alias == m_configuration.TableAliases.end()) continue;
    SetRowFields(alias->second, *item, state, force);
  }
  if (!m_recordset->Update()) ReportWriteFailure(m_recordset->LastError());
}

std::shared_ptr<CLogGroup> MakeLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime) {
  if (configuration.IsNarrow()) return std::make_shared<CNarrowLogGroup>(configuration, runtime);
  return std::make_shared<CWideLogGroup>(configuration, runtime);
}

}  // namespace nx::tablogger
