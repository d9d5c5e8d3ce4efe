// A log group at run time: a copy of one configured group, its server items and triggers,
// and the table of one data source it writes rows into. The data source's service thread
// drives it (Service asks for the table to open and evaluates the triggers, which take their
// writes); the group's writer thread opens the table and writes what waits; server threads
// deliver item updates and client writes of "_Enabled". The narrow and wide kinds differ only
// in how they lay the items out in rows.
//
// A write (a snapshot, or the changes not logged yet) is taken as rows of converted values
// that wait, in order. The rows a pass takes go to the writer together when the pass ends (a
// full batch at once), and rows gather while a write is in flight: the writer writes all that
// waits, up to the batch limit, in one transaction through one prepared insert with its
// parameters bound. A full batch waiting holds the next pass until the writer takes it, so
// that no row is lost however fast the triggers ask. A batch that fails on a connection that
// still answers is written again row by row, each row in a transaction of its own, so that a
// row the database refuses loses only itself; a change whose row is not written stays to be
// logged by a later write. A batch that fails because the connection is gone waits again:
// while the connection is down the triggers go on and their rows are kept (within the batch
// limit, the oldest going first and reported once), the table is opened again at once and
// then every ten seconds, and what was kept is written when it is back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/group_tags.h"
#include "plugins/tablogger/runtime/log_database.h"
#include "plugins/tablogger/runtime/log_item.h"
#include "plugins/tablogger/runtime/log_recordset.h"
#include "plugins/tablogger/runtime/log_row.h"
#include "plugins/tablogger/runtime/log_trigger.h"
#include "plugins/tablogger/runtime/runtime_log_group.h"
#include "plugins/tablogger/runtime/waiting_writes.h"

namespace nx::tablogger {

class RuntimeExecutive;
class CSubscriptionManager;

// How long a closed table waits before it is opened again (a table whose connection was lost
// is opened again at once first).
inline constexpr DWORD kReopenIntervalMs = 10000;
// The rows a batch holds at most (whole writes: a write of more rows is a batch of its own),
// and the rows a group keeps while its connection is down.
inline constexpr size_t kRowsPerBatch = 500;

class CLogGroup : public RuntimeLogGroup,
                  public InternalTagWriter,
                  public ItemChangeListener,
                  public std::enable_shared_from_this<CLogGroup> {
 public:
  CLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime);
  ~CLogGroup() override;

  bool Initialize() override;
  bool Start() override;
  void Stop() override;
  void Uninitialize() override;
  std::u16string GetName() const override;
  void Service() override;
  bool WantsPassAtOnce() const override { return m_passAtOnce.load(); }
  void OnSubscribeComplete() override;
  void OnUnsubscribeComplete() override;
  bool IsTriggered() const override { return m_tags.IsTriggered(); }
  bool IsEnabled() const override { return m_tags.IsEnabled(); }

  void SetRegistered(bool enable);
  void OnInternalTagWrite(CTag* tag, const VARIANT& value, DWORD transaction) override;
  void OnItemChanged(const FILETIME& changeTime) override;
  void OnItemUnchanged() override {}
  // Takes one write (every item when forced, otherwise the changes not yet logged) to be
  // written by the writer thread once the pass ends (at once when a full batch waits): 1 when
  // it was taken, 0 when the table was never opened or takes no rows, or a value did not
  // convert.
  int LogData(bool force);

  uint64_t GetInsertionCount() const;

 protected:
  // What a write needs of the table: the aliases of the data map as the table's validation
  // resolved them, by item ID, the table's column count and its name.
  struct RowLayout {
    std::map<std::u16string, CConfigTableAlias> aliases;
    bool localTimestamps = false;
    size_t columns = 0;
    std::u16string table;
    bool operator==(const RowLayout&) const = default;
  };
  // The rows of one write, each from a builder of the layout's table; false when the write
  // is abandoned (its marks are then given back by the caller).
  virtual bool TakeRows(bool force, const RowLayout& layout, std::vector<WaitingRow>& rows) = 0;
  // Whether the item has a change that no change write has logged yet.
  static bool IsUnlogged(const CLogItem& item, const CLogItem::State& state) {
    return state.changes != item.LoggedChanges();
  }
  // Notes the item's change as logged by the write being taken.
  static ChangeMark TakeChange(CLogItem& item, const CLogItem::State& state);
  // Gives back the marks of rows that were not written, the latest first.
  void GiveBack(const std::vector<ChangeMark>& marks);
  // Sets the columns of one item, as it was read, in the row being built; false (reported)
  // when a value does not convert or the table lacks a column.
  bool SetRowFields(LogRowBuilder& row, const RowLayout& layout, const CConfigTableAlias& alias, const CLogItem& item,
                    const CLogItem::State& state, bool force);

  CConfigLogGroup m_configuration;
  nx::sync::OrderedRecursiveMutex m_itemLock{nx::sync::LockLevel::kLoggerGroupItems};
  std::vector<std::unique_ptr<CLogItem>> m_items;

 private:
  // Opens the connection and the table, on the writer thread; a table opened again keeps the
  // rows kept meanwhile when its layout is the same.
  bool Open();
  // Closes the table for good (a disable, the end): what waits is written first while the
  // connection lasts, and what cannot be written is dropped and reported.
  void Close();
  // Closes the recordset and the connection; the rows that wait stay.
  void CloseConnection();
  // Evaluates the triggers, which take their writes, and hands them to the writer.
  void EvaluateTriggers();
  void LogOnChange();
  bool HasUnloggedChanges();
  bool TakeWrite(bool force, std::optional<std::pair<uint64_t, uint64_t>> groupMark);
  // The writer thread: opens the table when the service thread asks and writes what waits.
  void RunWriter();
  void StopWriter();
  // One turn of the writer on the database: the open asked for, or one batch.
  void WriteTurn();
  void OpenAsked();
  // Writes one batch of what waits in one transaction; one that fails on a connection that
  // answers row by row. False when nothing was written for want of rows or of a connection,
  // also when the connection was lost in the write.
  bool WriteBatch();
  // The rows in one transaction: true when inserted and committed, else rolled back with
  // the reason in `error`.
  bool WriteTogether(std::span<const LogRow* const> rows, std::u16string& error);
  // Whether the connection of a write that failed still answers.
  bool ConnectionAnswers();
  // The connection is gone: the batch waits again in front and the table is opened again at
  // the next pass.
  void ConnectionLost(std::vector<WaitingWrite> batch);
  void Written(size_t writes);
  void GiveBack(const WaitingWrite& write);
  // Writes that are not written: their rows count as dropped, their changes stay to be logged.
  void Drop(std::vector<WaitingWrite> writes);
  void ReportDropped();
  int AddServerItemReferences();
  void DeleteServerItemReferences();
  void SetErrorState(bool error);
  // Waits (bounded) until the flag is set by the data source, and clears it.
  bool WaitForCompletion(bool& flag);
  void Complete(bool& flag);
  ILoggerHostCallback* Host() const;
  // Report a failure of a write once in the group's life: one of the database, with the
  // driver's message, and a value that does not convert to its column.
  void ReportWriteFailure(const std::u16string& reason);
  void ReportConversionFailure(const RowLayout& layout);
  // True when no write failure was reported before.
  bool FirstWriteFailure();

  RuntimeExecutive& m_runtime;
  const CString m_configuredTableName;
  const std::map<CString, CConfigTableAlias> m_configuredAliases;
  CLogDatabase m_database;
  mutable nx::sync::OrderedRecursiveMutex m_databaseLock{nx::sync::LockLevel::kLoggerDatabase};
  nx::sync::OrderedRecursiveMutex m_registrationLock{nx::sync::LockLevel::kLoggerRegistration};
  nx::sync::OrderedMutex m_createLock{nx::sync::LockLevel::kLoggerTableCreation};
  std::unique_ptr<CLogRecordset> m_recordset;
  std::vector<std::unique_ptr<CLogTrigger>> m_triggers;
  GroupTags m_tags;
  std::weak_ptr<CSubscriptionManager> m_dataSource;
  uint64_t m_insertionCount = 0;
  uint32_t m_reportFlags = 0;
  std::atomic<bool> m_writeFailureReported{false};
  bool m_tableCreated = false;
  // The table as the writes take their rows (none until it first opens after an enable; kept
  // while its connection is down), the writes waiting for it, and the writer's state.
  mutable nx::sync::OrderedMutex m_waitingLock{nx::sync::LockLevel::kLoggerWaitingRows};
  std::condition_variable_any m_writerWake;  // an open asked, rows for an open table, the end
  std::condition_variable_any m_batchTaken;  // room for the next pass's rows, or no connection
  std::shared_ptr<const RowLayout> m_layout;
  bool m_appendable = false;
  WaitingWrites m_waiting{kRowsPerBatch};
  bool m_connected = false;
  bool m_openAsked = false;
  bool m_reopenAtOnce = false;
  bool m_closed = false;  // closed by a disable, until the next enable
  bool m_writerQuit = false;
  DWORD m_reopenStart;
  uint64_t m_writesTaken = 0;
  uint64_t m_droppedRows = 0;
  // The last pass took rows for an open table: the service thread goes on at once.
  std::atomic<bool> m_passAtOnce{false};
  nx::sync::OwnedThread m_writer;
  // The changes the items reported and those a change write has taken in. Counted rather
  // than compared by time stamp, so that a change is logged once whatever its stamp.
  mutable nx::sync::OrderedMutex m_timeLock{nx::sync::LockLevel::kLoggerTime};
  uint64_t m_reportedChanges = 0;
  uint64_t m_loggedChanges = 0;
  // The data source's confirmations of the subscription and the unsubscription.
  nx::sync::OrderedMutex m_completionLock{nx::sync::LockLevel::kLoggerState};
  std::condition_variable_any m_completed;
  bool m_subscribed = false;
  bool m_unsubscribed = false;
};

// One row per item and logging event, in the shared columns of the "__internal" alias.
class CNarrowLogGroup final : public CLogGroup {
 public:
  using CLogGroup::CLogGroup;

 protected:
  bool TakeRows(bool force, const RowLayout& layout, std::vector<WaitingRow>& rows) override;
};

// One row per logging event, each item in the columns of its own alias.
class CWideLogGroup final : public CLogGroup {
 public:
  using CLogGroup::CLogGroup;

 protected:
  bool TakeRows(bool force, const RowLayout& layout, std::vector<WaitingRow>& rows) override;
};

// The kind the configuration's alias map asks for.
std::shared_ptr<CLogGroup> MakeLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime);

}  // namespace nx::tablogger
