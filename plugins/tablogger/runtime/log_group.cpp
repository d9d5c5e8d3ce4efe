/*
 * Turns trigger results into rows and gets them into the group's table, with the two halves on
 * different threads. Service evaluates the triggers, and TakeWrite converts item values against
 * the current RowLayout and queues them in m_waiting; the writer thread runs WriteTurn, which
 * either opens the table or writes one batch. The halves meet in the state under m_waitingLock,
 * which is held briefly and with no other lock of the group taken inside it. Where locks nest,
 * registration comes first, then database, then items, then waiting or time. Each queued row
 * carries marks of the changes it took, so a row that is not written can hand them back for a
 * later write.
 */
#include "plugins/tablogger/runtime/log_group.h"

#include <algorithm>
#include <climits>
#include <utility>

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
constexpr UINT kMsgRowsDropped = 50268;

// PostgreSQL, MySQL and SQLite (which its driver names as the product) take the rows of a
// batch several at a time in one insert; SQLite's driver compiles every insert it runs anew,
// for each of the table's columns, so that rows that go together cost it far less.
size_t RowsPerInsert(E_DBMSKIND kind, const std::u16string& product) {
  // The result sets how many rows share one insert, not how many share a transaction: a batch of
  // 500 rows on another product goes as 500 single-row inserts, still inside one WriteTogether
  // call.
  return kind == DBMS_POSTGRESQL || kind == DBMS_MYSQL || product.starts_with(u"SQLite") ? kRowsPerBatch : 1;
}

const WCHAR* Chars(const CString& text) { return static_cast<const WCHAR*>(text); }
// An alias with a single named column, say just a timestamp, makes the map count as filled; a map
// without aliases is empty. Open reports an empty map but goes on.
bool IsDataMapEmpty(const CConfigLogGroup& group) {
  for (const auto& [key, alias] : group.TableAliases) {
    for (const CConfigColumnAlias* column : {&alias.Name, &alias.Value, &alias.Quality, &alias.Timestamp}) {
      if (!column->ColumnHeader.IsEmpty()) return false;
    }
  }
  return true;
}

// The data source's turn for one group's database work: the groups of one data source write
// one at a time, as they did on its one service thread.
class DataSourceTurn {
 public:
  // A group whose data source is gone, or was never set, passes null and works without a turn.
  explicit DataSourceTurn(std::shared_ptr<CSubscriptionManager> dataSource) : m_dataSource(std::move(dataSource)) {
    if (m_dataSource != nullptr) m_dataSource->WriteTurn().lock();
  }
  ~DataSourceTurn() {
    if (m_dataSource != nullptr) m_dataSource->WriteTurn().unlock();
  }
  // A copy would unlock the same turn a second time.
  DataSourceTurn(const DataSourceTurn&) = delete;
  DataSourceTurn& operator=(const DataSourceTurn&) = delete;

 private:
  // Shared ownership keeps the mutex alive until the destructor has unlocked it, even when the
  // data source is released elsewhere meanwhile.
  std::shared_ptr<CSubscriptionManager> m_dataSource;
};

}  // namespace

// The configured table name and aliases are kept apart because opening works on m_configuration,
// and a disable restores them. The reopen clock starts here, so the first open is asked by a pass
// that comes more than 10000 ms after construction.
CLogGroup::CLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime)
    : m_runtime(runtime),
      m_configuredTableName(configuration.TableName),
      m_configuredAliases(configuration.TableAliases),
      m_database(GroupLogin(configuration)),
      m_reopenStart(GetTickCount()) {
  m_configuration.CopyFrom(configuration);
}

// The writer is joined first, because it uses the recordset, the items and the queue that are
// taken down next. The batches that Close may still write then run on the destroying thread.
CLogGroup::~CLogGroup() {
  StopWriter();
  if (ILoggerHostCallback* host = Host()) {
    for (const auto& item : m_items) item->Release(*host);
    for (const auto& trigger : m_triggers) trigger->ReleaseItems(*host);
  }
  Close();
}

ILoggerHostCallback* CLogGroup::Host() const { return m_runtime.GetCallback(); }

std::u16string CLogGroup::GetName() const { return ToU16(m_configuration.Name); }

// Counts writes rather than rows: a snapshot of 20 items in a narrow table adds one. The call can
// wait as long as an open or a batch runs, since the writer holds this lock throughout.
uint64_t CLogGroup::GetInsertionCount() const {
  std::lock_guard lock(m_databaseLock);
  return m_insertionCount;
}

// weak_from_this yields a usable pointer only once a shared_ptr owns the group, which is why this
// work is not done in the constructor.
bool CLogGroup::Initialize() {
  m_tags.Create(m_runtime, GetName(), ToU16(m_configuration.Description), weak_from_this());
  std::lock_guard lock(m_itemLock);
  for (const CConfigLogItem& item : m_configuration.Items)
    m_items.push_back(std::make_unique<CLogItem>(ToU16(item.ItemID), item.DataType, this));
  for (const CConfigTrigger& trigger : m_configuration.Triggers)
    m_triggers.push_back(std::make_unique<CLogTrigger>(trigger));
  return true;
}

// The flag itself is the wait's condition, so a confirmation that comes before the wait begins is
// not missed.
bool CLogGroup::WaitForCompletion(bool& flag) {
  std::unique_lock lock(m_completionLock);
  const bool done = m_completed.wait_for(lock, kServiceStopBound, [&] { return flag; });
  flag = false;
  return done;
}

void CLogGroup::Complete(bool& flag) {
  {
    // Setting the flag under the lock keeps the notification from falling between the waiter's
    // test of the flag and its sleep.
    std::lock_guard lock(m_completionLock);
    flag = true;
  }
  m_completed.notify_all();
}

bool CLogGroup::Start() {
  // A configured throttle of 0 or less is raised to 1 ms.
  const auto dataSource = m_runtime.GetDataSources().GetDataSource(
      ToU16(m_configuration.DataSource),
      std::chrono::milliseconds(std::max(m_configuration.DataSourceTimerTickThrottleMs, 1)));
  if (dataSource == nullptr) return false;
  // Set before the subscription: the data source's passes may start the writer, which reads it,
  // before Subscribe returns.
  m_dataSource = dataSource;
  if (!dataSource->Subscribe(shared_from_this())) {
    m_dataSource.reset();
    return false;
  }
  return WaitForCompletion(m_subscribed);
}

// Disables the group but leaves the subscription and the writer thread in place. Later passes
// return early because the enabled tag is off, and the writer sleeps until the destructor ends it.
void CLogGroup::Stop() { SetRegistered(false); }

void CLogGroup::Uninitialize() {
  const auto dataSource = m_dataSource.lock();
  if (dataSource == nullptr) return;
  dataSource->Unsubscribe(GetName());
  WaitForCompletion(m_unsubscribed);
}

// Enabling comes before the confirmation, so that when Start returns true the group has already
// been enabled or has been refused by its checks.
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

// Enabling does not open the table: it lifts m_closed, and a later Service pass asks the writer
// for the open. The group stays disabled when the host is absent, the configuration fails its
// check or no item is accepted. The registration lock is recursive because OnInternalTagWrite
// calls this while holding it.
void CLogGroup::SetRegistered(bool enable) {
  std::lock_guard lock(m_registrationLock);
  ILoggerHostCallback* host = Host();
  if (enable) {
    if (host == nullptr) return;
    {
      std::lock_guard database(m_databaseLock);
      if (!CheckConfiguration(m_configuration, GetDbmsKind(m_configuration.DataSource))) return;
    }
    {
      // Lifted before the enabled tag is set, so that a pass that sees the group enabled may
      // already ask for the open.
      std::lock_guard waiting(m_waitingLock);
      m_closed = false;
    }
    m_tags.SetEnabled(AddServerItemReferences() != 0);
    for (const auto& trigger : m_triggers) trigger->ReferenceItems(*host);
    return;
  }
  if (!m_tags.IsEnabled()) return;
  // Stop snapshots are taken while the layout still stands: Close clears it, and without a layout
  // TakeWrite takes nothing.
  for (const auto& trigger : m_triggers) {
    if (trigger->GetConfiguration().StopSnapshot) {
      trigger->Reset();
      EvaluateTriggers();
    }
    if (host != nullptr) trigger->ReleaseItems(*host);
  }
  // The items are released but not destroyed, so the marks in waiting rows still point to live
  // items when Close gives changes back. Waiting rows hold converted values and can be written
  // without the references.
  DeleteServerItemReferences();
  Close();
  m_tags.SetEnabled(false);
  m_tags.SetTriggered(false);
  // The next enable starts again from the configured table: its name, and the column types
  // as configured rather than as the last validation read them from the database.
  std::lock_guard database(m_databaseLock);
  std::lock_guard create(m_createLock);
  // Lets the next open try the automatic creation again.
  m_tableCreated = false;
  m_configuration.TableName = m_configuredTableName;
  m_configuration.TableAliases = m_configuredAliases;
}

// Returns the number of items the host accepted; the caller enables the group when it is not 0.
// The caller must have checked that the host is present. Refused items leave m_items for good:
// with three items and one refused the result is 2, and a later enable tries just those two.
int CLogGroup::AddServerItemReferences() {
  std::lock_guard lock(m_itemLock);
  if (m_items.empty()) {
    if ((m_reportFlags & kReportedNoItems) == 0) LogMsg(kMsgNoItems, Chars(m_configuration.Name));
    m_reportFlags |= kReportedNoItems;
    return 0;
  }
  m_reportFlags &= ~kReportedNoItems;
  ILoggerHostCallback& host = *Host();
  // The partition calls Reference once for each item and keeps the accepted ones in their
  // configured order. An item found in the configuration brings its own update rate; the group's
  // rate is the fallback.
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

// A value that does not convert to a boolean, or that equals the present state, changes nothing,
// yet the client's write is completed all the same. Completion comes after the enable or disable
// has run and outside the registration lock.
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

// One pass of the data source's service thread. It may ask for an open, may wait for room in the
// queue, and evaluates the triggers once the table has been opened since the last enable, also
// while the connection is down.
void CLogGroup::Service() {
  // Cleared first, so that every early return below leaves the next pass to its normal time.
  m_passAtOnce.store(false);
  if (!m_tags.IsEnabled()) return;
  uint64_t writesBefore = 0;
  {
    std::unique_lock lock(m_waitingLock);
    // After a lost connection m_reopenAtOnce lets the next pass ask without waiting. If that open
    // fails, the flag is already used up and the next request waits more than 10000 ms from the
    // end of the attempt.
    if (!m_connected && !m_openAsked && !m_closed &&
        (m_reopenAtOnce || nx::win::TickElapsed(GetTickCount(), m_reopenStart) > kReopenIntervalMs)) {
      m_openAsked = true;
      m_reopenAtOnce = false;
      if (!m_writer.Owned()) m_writer.Start([this] { RunWriter(); });
      m_writerWake.notify_all();
    }
    // A batch's worth waits on the write in flight: the triggers wait until the writer takes
    // it, so that they never ask for rows faster than the database takes them. A write that
    // overruns its bound leaves this pass out rather than hold the data source's other groups.
    if (m_connected && m_waiting.Full()) {
      m_writerWake.notify_all();
      // The wait gives up m_waitingLock, which the writer needs to take the batch. CloseConnection
      // also ends it, since a lost connection makes no room.
      if (!m_batchTaken.wait_for(lock, kCallSectionBound, [this] { return !m_connected || !m_waiting.Full(); })) return;
    }
    if (m_layout == nullptr) return;
    writesBefore = m_writesTaken;
  }
  EvaluateTriggers();
  std::lock_guard lock(m_waitingLock);
  // Asks for another pass at once if this one queued a write for an open table; while the
  // connection is down the normal interval is kept.
  m_passAtOnce.store(m_connected && m_writesTaken != writesBefore);
}

// Runs on the writer thread through OpenAsked, which sets m_connected from the result. Until then
// the group counts as disconnected, so rows taken during the open are trimmed to the batch limit.
bool CLogGroup::Open() {
  std::lock_guard lock(m_databaseLock);
  const DWORD start = GetTickCount();
  CloseConnection();
  if (!m_database.IsOpen() && !m_database.Connect()) return false;
  // Starts after the connect and lasts to the end of the function, so the creation, the validation
  // and the recordset's opening share one time bound.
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
      // Set before the attempt, so creation is tried once per enable; after a failure the next
      // open goes straight to validation.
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
                                                   std::move(columns), m_database.GetIdentifierQuote(),
                                                   RowsPerInsert(m_database.GetKind(), m_database.GetProduct()));
  if (!recordset->Open()) {
    if ((m_reportFlags & kReportedOpenFailure) == 0)
      LogMsg(kMsgOpenFailed, Chars(m_configuration.Name), recordset->LastError().c_str());
    m_reportFlags |= kReportedOpenFailure;
    return false;
  }
  m_reportFlags &= ~kReportedOpenFailure;
  // Built after validation, which resolves the aliases, and not changed once published. Passes can
  // therefore convert rows from their shared copy without the database lock.
  auto layout = std::make_shared<RowLayout>();
  for (const auto& [key, alias] : m_configuration.TableAliases) layout->aliases.emplace(ToU16(key), alias);
  layout->localTimestamps = m_configuration.LocalTimestamps;
  layout->columns = recordset->ColumnCount();
  layout->table = ToU16(m_configuration.TableName);
  const bool appendable = recordset->CanAppend();
  m_recordset = std::move(recordset);
  std::vector<WaitingWrite> unfit;
  {
    std::lock_guard waiting(m_waitingLock);
    // Rows kept while the connection was down fit only the table as it was then.
    if (m_layout == nullptr || !(*m_layout == *layout)) {
      // An equal layout keeps the old object as well as the waiting rows, because TakeWrite
      // compares pointers to see whether its layout still holds. Rows built for, say, 4 columns
      // are taken out when the table now has 5.
      unfit = m_waiting.TakeAll();
      m_layout = std::move(layout);
    }
    m_appendable = appendable;
  }
  // Drop takes m_waitingLock itself, so it is called after the block that held it.
  Drop(std::move(unfit));
  m_tags.SetTimeToOpen(nx::win::TickElapsed(GetTickCount(), start));
  return true;
}

// m_connected goes false before the handles close, and the notification frees a pass waiting for
// room. The recordset goes before the connection it was built on.
void CLogGroup::CloseConnection() {
  std::lock_guard lock(m_databaseLock);
  {
    std::lock_guard waiting(m_waitingLock);
    m_connected = false;
  }
  m_batchTaken.notify_all();
  m_recordset.reset();
  m_database.Close();
}

// The closed state is set before waiting for the database lock, which the writer may hold for a
// whole open or batch. The loop then writes batch after batch until the queue is empty or the
// connection fails, and the remainder is dropped and reported.
void CLogGroup::Close() {
  {
    // No pass takes rows or asks for an open any more until the next enable, also while the
    // writer's turn ends.
    std::lock_guard waiting(m_waitingLock);
    m_closed = true;
    m_layout.reset();
    m_openAsked = false;
    m_reopenAtOnce = false;
  }
  // The database lock comes before the data source's turn, in the same order as in WriteTurn; the
  // reverse order could deadlock the two.
  std::lock_guard lock(m_databaseLock);
  {
    // What waits is written while the connection lasts.
    const DataSourceTurn turn(m_dataSource.lock());
    while (WriteBatch()) {
    }
  }
  std::vector<WaitingWrite> unwritten;
  {
    // Also the layout of an open that ended while the close waited for the writer's turn.
    std::lock_guard waiting(m_waitingLock);
    m_layout.reset();
    unwritten = m_waiting.TakeAll();
  }
  Drop(std::move(unwritten));
  ReportDropped();
  CloseConnection();
  std::lock_guard waiting(m_waitingLock);
  // A connection lost during the final batches sets this flag through ConnectionLost, so it is
  // cleared a second time.
  m_reopenAtOnce = false;
}

// One trigger can give both a change write and a snapshot in a pass, the change write first. A
// snapshot takes no marks, so a change it happens to contain still counts as unlogged.
void CLogGroup::EvaluateTriggers() {
  for (const auto& trigger : m_triggers) {
    bool change = false;
    bool snapshot = false;
    const bool active = trigger->Evaluate(change, snapshot);
    if (active && change) LogOnChange();
    if (snapshot) LogData(true);
    m_tags.SetTriggered(active);
  }
  // The pass's rows go to the writer together.
  m_writerWake.notify_all();
}

// The group's counters are a cheap first test before the items are read. With 7 changes reported
// and 5 logged, the mark is {7, 5} and the logged count becomes 7; if the write fails and the
// count is still 7, GiveBack returns it to 5 and the next active trigger tries again.
void CLogGroup::LogOnChange() {
  std::pair<uint64_t, uint64_t> mark;
  {
    std::lock_guard times(m_timeLock);
    if (m_reportedChanges == m_loggedChanges) return;
    mark = {m_reportedChanges, m_loggedChanges};
    m_loggedChanges = m_reportedChanges;
  }
  // Changes that came while the last write ran may already be in it. A write that fails
  // gives the count back, so that the next one logs its changes.
  if (HasUnloggedChanges()) TakeWrite(false, mark);
}

bool CLogGroup::HasUnloggedChanges() {
  std::lock_guard lock(m_itemLock);
  return std::any_of(m_items.begin(), m_items.end(),
                     [](const std::unique_ptr<CLogItem>& item) { return IsUnlogged(*item, item->Read()); });
}

int CLogGroup::LogData(bool force) { return TakeWrite(force, std::nullopt) ? 1 : 0; }

// Converts and queues one write. The item lock is held throughout, so that the marks and the
// values read belong together, while m_waitingLock is taken just to copy the layout and to push,
// leaving the writer free during the conversion. A write that is not taken gives back its item
// marks and its group mark.
bool CLogGroup::TakeWrite(bool force, std::optional<std::pair<uint64_t, uint64_t>> groupMark) {
  WaitingWrite write;
  write.groupMark = groupMark;
  std::vector<WaitingWrite> dropped;
  bool taken = false;
  bool full = false;
  {
    std::lock_guard items(m_itemLock);
    std::shared_ptr<const RowLayout> layout;
    bool appendable = false;
    {
      std::lock_guard waiting(m_waitingLock);
      layout = m_layout;
      appendable = m_appendable;
    }
    if (layout != nullptr && !appendable) {
      if (FirstWriteFailure()) LogMsg(kMsgNotAppendable);
    } else if (layout != nullptr && TakeRows(force, *layout, write.rows)) {
      std::lock_guard waiting(m_waitingLock);
      // The table may have closed meanwhile: the write then waits for nothing.
      taken = m_layout == layout;
      if (taken) {
        m_waiting.Push(std::move(write));
        ++m_writesTaken;
        // While the connection is down the rows are kept within the batch limit.
        if (!m_connected) dropped = m_waiting.Trim();
        full = m_waiting.Full();
      }
    }
    if (!taken) GiveBack(write);
  }
  // A full batch waits for no pass to end.
  if (full) m_writerWake.notify_all();
  Drop(std::move(dropped));
  return taken;
}

// The waiting lock is released before the turn, because WriteTurn takes the database lock first. A
// request to quit is seen between turns, and rows still queued are left to Close.
void CLogGroup::RunWriter() {
  for (;;) {
    {
      std::unique_lock lock(m_waitingLock);
      m_writerWake.wait(lock, [this] { return m_writerQuit || m_openAsked || (m_connected && !m_waiting.Empty()); });
      if (m_writerQuit) return;
    }
    WriteTurn();
  }
}

void CLogGroup::StopWriter() {
  {
    std::lock_guard lock(m_waitingLock);
    m_writerQuit = true;
  }
  m_writerWake.notify_all();
  // Every call of a turn is bounded (the connect's time-out, a write's watch).
  m_writer.Join(INFINITE);
}

void CLogGroup::WriteTurn() {
  std::lock_guard lock(m_databaseLock);
  const DataSourceTurn turn(m_dataSource.lock());
  bool openAsked = false;
  {
    std::lock_guard waiting(m_waitingLock);
    // Read only after both locks are held, since a Close that ran meanwhile may have withdrawn the
    // request. An open goes ahead of any waiting batch.
    openAsked = m_openAsked;
  }
  if (openAsked) {
    OpenAsked();
  } else {
    WriteBatch();
  }
}

void CLogGroup::OpenAsked() {
  const bool opened = Open();
  SetErrorState(!opened);
  {
    std::lock_guard waiting(m_waitingLock);
    m_openAsked = false;
    m_connected = opened;
    // Taken after the attempt, so a connect that takes long does not use up the pause before the
    // next one.
    m_reopenStart = GetTickCount();
  }
  if (opened) ReportDropped();
}

// True means a batch was taken and dealt with, even if the database refused every row; Close
// relies on this to keep draining. The database lock is recursive because WriteTurn and Close
// already hold it.
bool CLogGroup::WriteBatch() {
  std::lock_guard lock(m_databaseLock);
  std::vector<WaitingWrite> batch;
  {
    std::lock_guard waiting(m_waitingLock);
    if (!m_connected) return false;
    batch = m_waiting.TakeBatch();
  }
  // Announced before the insert, so that the next pass can gather rows while this batch is being
  // written.
  m_batchTaken.notify_all();
  if (batch.empty()) return false;
  const auto bound = m_database.Bound(kCallSectionBound);
  // These pointers reach into batch, which must stay unmoved until the inserts are over;
  // ConnectionLost receives it after that.
  std::vector<const LogRow*> rows;
  for (const WaitingWrite& write : batch) {
    for (const WaitingRow& row : write.rows) rows.push_back(&row.row);
  }
  std::u16string error;
  if (WriteTogether(rows, error)) {
    Written(batch.size());
    return true;
  }
  if (!ConnectionAnswers()) {
    ReportWriteFailure(error);
    ConnectionLost(std::move(batch));
    return false;
  }
  // Row by row: a row the database refuses loses only itself.
  size_t writesDone = 0;
  size_t rowsDone = 0;
  for (const WaitingWrite& write : batch) {
    size_t done = 0;
    for (const WaitingRow& row : write.rows) {
      const LogRow* const one = &row.row;
      if (WriteTogether({&one, 1}, error)) {
        ++done;
        continue;
      }
      ReportWriteFailure(error);
      GiveBack(row.marks);
    }
    // The group mark goes back even if other rows of the write got through, since LogOnChange
    // would otherwise stop at its counter test. The marks of the written rows stay, so those
    // changes are not logged twice.
    if (done < write.rows.size()) GiveBack(WaitingWrite{{}, write.groupMark});
    // A write counts if at least one of its rows got in: two rows with one refused still add 1. A
    // write without rows counts too.
    if (done > 0 || write.rows.empty()) ++writesDone;
    rowsDone += done;
  }
  Written(writesDone);
  // Nothing got through although the connection answers: the table is opened again after
  // the reopen interval, on a fresh connection.
  if (rowsDone == 0) {
    // The refused rows are not queued again; their changes were given back above. As
    // m_reopenAtOnce stays unset, the next open waits for the interval.
    CloseConnection();
    std::lock_guard waiting(m_waitingLock);
    m_reopenStart = GetTickCount();
  }
  return true;
}

// A connection cut by the watchdog is taken as lost without asking the server.
bool CLogGroup::ConnectionAnswers() { return !m_database.WasCut() && m_database.GetConnection().AskServer(); }

// The batch returns to the front before the trim, so that order is kept and the oldest writes go
// first: 400 rows put back ahead of 300 newer ones exceed the limit of 500, and the excess is
// taken from the 400.
void CLogGroup::ConnectionLost(std::vector<WaitingWrite> batch) {
  CloseConnection();
  std::vector<WaitingWrite> dropped;
  {
    std::lock_guard waiting(m_waitingLock);
    m_waiting.PutBack(std::move(batch));
    dropped = m_waiting.Trim();
    m_reopenAtOnce = true;
  }
  Drop(std::move(dropped));
}

bool CLogGroup::WriteTogether(std::span<const LogRow* const> rows, std::u16string& error) {
  if (m_recordset == nullptr || !m_recordset->IsOpen()) {
    error = u"The recordset is not open";
    return false;
  }
  // The result is not needed: false means that there is no transaction to begin, and the insert
  // goes ahead without one.
  m_database.BeginTrans();
  if (!m_recordset->Insert(rows)) {
    // The reason is read before the rollback, which is a further call on the same connection. A
    // commit that fails is rolled back too.
    error = m_recordset->LastError();
  } else if (m_database.EndTrans(true)) {
    return true;
  } else {
    error = m_database.GetConnection().LastError();
  }
  m_database.EndTrans(false);
  return false;
}

void CLogGroup::Written(size_t writes) {
  if (writes == 0) return;
  m_insertionCount += writes;
  m_tags.SetInsertionCount(m_insertionCount);
}

// The mark holds the count taken and the count before it: with 9 changes read and 6 logged it is
// {item, 9, 6}. A change arriving after the read makes the item's count 10, so it remains
// unlogged.
ChangeMark CLogGroup::TakeChange(CLogItem& item, const CLogItem::State& state) {
  const ChangeMark mark{&item, state.changes, item.LoggedChanges()};
  item.SetLoggedChanges(state.changes);
  return mark;
}

void CLogGroup::GiveBack(const std::vector<ChangeMark>& marks) {
  std::lock_guard lock(m_itemLock);
  // A later write that took the same item again keeps its own mark.
  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
    if (mark->item->LoggedChanges() == mark->taken) mark->item->SetLoggedChanges(mark->before);
  }
}

void CLogGroup::GiveBack(const WaitingWrite& write) {
  for (auto row = write.rows.rbegin(); row != write.rows.rend(); ++row) GiveBack(row->marks);
  if (!write.groupMark.has_value()) return;
  std::lock_guard times(m_timeLock);
  if (m_loggedChanges == write.groupMark->first) m_loggedChanges = write.groupMark->second;
}

// Must be called without m_waitingLock, which it takes for the count. The marks go back from the
// newest write to the oldest, as GiveBack requires.
void CLogGroup::Drop(std::vector<WaitingWrite> writes) {
  if (writes.empty()) return;
  {
    std::lock_guard waiting(m_waitingLock);
    m_droppedRows += RowCount(writes);
  }
  for (auto write = writes.rbegin(); write != writes.rend(); ++write) GiveBack(*write);
}

void CLogGroup::ReportDropped() {
  uint64_t dropped = 0;
  {
    std::lock_guard waiting(m_waitingLock);
    // Reading and resetting in one step under the lock means each dropped row is reported once,
    // when the table is open again or the group closes.
    dropped = std::exchange(m_droppedRows, 0);
  }
  if (dropped == 0) return;
  LogMsg(kMsgRowsDropped, Chars(m_configuration.Name), static_cast<int>(std::min<uint64_t>(dropped, INT_MAX)),
         Chars(m_configuration.DataSource), static_cast<int>(kRowsPerBatch));
}

// One flag serves database failures, conversion failures and a table that takes no rows, so the
// first of them silences the others. The atomic exchange lets just one of the service and writer
// threads see true.
bool CLogGroup::FirstWriteFailure() { return !m_writeFailureReported.exchange(true); }

void CLogGroup::ReportConversionFailure(const RowLayout& layout) {
  if (FirstWriteFailure()) LogMsg(kMsgWriteNotDone, layout.table.c_str(), Chars(m_configuration.Name));
}

void CLogGroup::ReportWriteFailure(const std::u16string& reason) {
  if (FirstWriteFailure()) LogMsg(kMsgWriteFailed, Chars(m_configuration.Name), reason.c_str());
}

bool CLogGroup::SetRowFields(LogRowBuilder& row, const RowLayout& layout, const CConfigTableAlias& alias,
                             const CLogItem& item, const CLogItem::State& state, bool force) {
  // A snapshot is stamped with the item's last update, a change write with its last change. If the
  // conversion to local time fails, the unconverted time is used.
  FILETIME time = force ? state.lastUpdate : state.lastChange;
  if (layout.localTimestamps) {
    FILETIME local{};
    if (FileTimeToLocalFileTime(&time, &local)) time = local;
  }
  bool noColumn = false;
  bool notConverted = false;
  // Goes on after a failure, so that both kinds of failure are noted for the whole item. A column
  // without a header is not part of the map and is skipped.
  const auto set = [&](const CConfigColumnAlias& column, const VARIANT& value) {
    if (column.ColumnHeader.IsEmpty()) return;
    const auto result = row.SetValue(column.Ordinal, value, column.SqlDataType);
    noColumn = noColumn || result == LogRowBuilder::SetResult::kNoColumn;
    notConverted = notConverted || result == LogRowBuilder::SetResult::kNotConverted;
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
  // SetTimestamp stands first in the condition so that it runs even when an earlier column was
  // missing.
  if (!alias.Timestamp.ColumnHeader.IsEmpty()) noColumn = !row.SetTimestamp(alias.Timestamp.Ordinal, time) || noColumn;
  // A value that does not convert to its column's type abandons its row: it is neither
  // written as NULL nor taken for a successful write.
  if (notConverted) ReportConversionFailure(layout);
  if (noColumn) ReportWriteFailure(u"The table has no column of the data map");
  return !noColumn && !notConverted;
}

// Every item uses the map's first alias. With three changed items of which one does not convert,
// two rows are queued and the third change is given back.
bool CNarrowLogGroup::TakeRows(bool force, const RowLayout& layout, std::vector<WaitingRow>& rows) {
  const CConfigTableAlias& alias = layout.aliases.begin()->second;
  LogRowBuilder builder(layout.columns);
  bool abandoned = false;
  for (const auto& item : m_items) {
    const CLogItem::State state = item->Read();
    if (!force && !IsUnlogged(*item, state)) continue;
    WaitingRow row;
    if (!force) row.marks.push_back(TakeChange(*item, state));
    const bool set = SetRowFields(builder, layout, alias, *item, state, force);
    // Taken even if a value failed, so that the next item starts on a new row rather than on this
    // one's values.
    row.row = builder.Take();
    // A row that cannot be written loses only itself; its change stays to be logged.
    if (set) {
      rows.push_back(std::move(row));
    } else {
      GiveBack(row.marks);
      abandoned = true;
    }
  }
  // False only when every row that was tried failed. When no item had anything to log, the write
  // is valid but empty.
  return !rows.empty() || !abandoned;
}

// All items share one row, so one value that does not convert abandons the whole write. An item
// without an alias adds no column, yet in a change write its change is still marked as logged.
bool CWideLogGroup::TakeRows(bool force, const RowLayout& layout, std::vector<WaitingRow>& rows) {
  LogRowBuilder builder(layout.columns);
  WaitingRow row;
  bool set = true;
  for (const auto& item : m_items) {
    // The row holds every item: a change write takes in the changes of all of them.
    const CLogItem::State state = item->Read();
    if (!force) row.marks.push_back(TakeChange(*item, state));
    const auto alias = layout.aliases.find(item->GetItemId());
    if (alias == layout.aliases.end()) continue;
    // The call stands before the test of set, so that the remaining items are still processed
    // after a failure.
    set = SetRowFields(builder, layout, alias->second, *item, state, force) && set;
  }
  row.row = builder.Take();
  // Added even when the write is abandoned, because TakeWrite finds the marks to give back in
  // these rows.
  rows.push_back(std::move(row));
  return set;
}

// The group must be created under a shared_ptr, since Initialize and Start hand out pointers to
// it.
std::shared_ptr<CLogGroup> MakeLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime) {
  if (configuration.IsNarrow()) return std::make_shared<CNarrowLogGroup>(configuration, runtime);
  return std::make_shared<CWideLogGroup>(configuration, runtime);
}

}  // namespace nx::tablogger
