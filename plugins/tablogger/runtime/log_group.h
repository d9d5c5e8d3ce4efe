// A log group at run time: a copy of one configured group, its server items and triggers,
// and the table of one data source it writes rows into. The data source's service thread
// drives it (Service opens the table, evaluates the triggers and writes what they took);
// server threads deliver item updates and client writes of "_Enabled". The narrow and wide
// kinds differ only in how they lay the items out in rows.
//
// A write (a snapshot, or the changes not logged yet) is taken as rows of converted values
// that wait, in order, until the service thread writes the waiting rows together: a batch of
// whole writes in one transaction, through one prepared insert with its parameters bound. A
// batch that fails is written again row by row, each row in a transaction of its own, so
// that a row the database refuses loses only itself; a change whose row is not written stays
// to be logged by a later write, as with any failed write.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/group_tags.h"
#include "plugins/tablogger/runtime/log_database.h"
#include "plugins/tablogger/runtime/log_item.h"
#include "plugins/tablogger/runtime/log_recordset.h"
#include "plugins/tablogger/runtime/log_row.h"
#include "plugins/tablogger/runtime/log_trigger.h"
#include "plugins/tablogger/runtime/runtime_log_group.h"

namespace nx::tablogger {

class RuntimeExecutive;
class CSubscriptionManager;

// How long a closed table waits before it is opened again.
inline constexpr DWORD kReopenIntervalMs = 10000;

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
  bool HasWaitingRows() const override;
  void OnSubscribeComplete() override;
  void OnUnsubscribeComplete() override;
  bool IsTriggered() const override { return m_tags.IsTriggered(); }
  bool IsEnabled() const override { return m_tags.IsEnabled(); }

  void SetRegistered(bool enable);
  void OnInternalTagWrite(CTag* tag, const VARIANT& value, DWORD transaction) override;
  void OnItemChanged(const FILETIME& changeTime) override;
  void OnItemUnchanged() override {}
  // Takes one write (every item when forced, otherwise the changes not yet logged) to be
  // written by the service thread: 1 when it was taken, 0 when the table is not open or
  // takes no rows, or a value did not convert.
  int LogData(bool force);

  uint64_t GetInsertionCount() const;

 protected:
  // A change a write took in: the item's count of logged changes it set, and the count
  // before, given back when the write's row is not written.
  struct ChangeMark {
    CLogItem* item;
    uint64_t taken;
    uint64_t before;
  };
  struct WaitingRow {
    LogRow row;
    std::vector<ChangeMark> marks;
  };
  // What a write needs of the open table: the aliases of the data map as the table's
  // validation resolved them, by item ID, and the table's column count.
  struct RowLayout {
    std::map<std::u16string, CConfigTableAlias> aliases;
    bool localTimestamps = false;
    size_t columns = 0;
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
  // One write as it waits: its rows and, for a change write, the group's count of logged
  // changes it set and the count before.
  struct WaitingWrite {
    std::vector<WaitingRow> rows;
    std::optional<std::pair<uint64_t, uint64_t>> groupMark;
  };
  bool Open();
  void Close();
  // Evaluates the triggers, which take their writes, and writes what waits.
  void EvaluateTriggers();
  void LogOnChange();
  bool HasUnloggedChanges();
  bool TakeWrite(bool force, std::optional<std::pair<uint64_t, uint64_t>> groupMark);
  // Writes a batch of the waiting writes; one that fails row by row.
  void WriteWaiting();
  // The rows in one transaction: true when inserted and committed, else rolled back with
  // the reason in `error`.
  bool WriteTogether(std::span<const LogRow* const> rows, std::u16string& error);
  void Written(size_t writes);
  void GiveBack(const WaitingWrite& write);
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
  void ReportConversionFailure();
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
  DWORD m_reopenStart;
  std::weak_ptr<CSubscriptionManager> m_dataSource;
  uint64_t m_insertionCount = 0;
  uint32_t m_reportFlags = 0;
  std::atomic<bool> m_writeFailureReported{false};
  bool m_tableCreated = false;
  // The layout of the open table (none while it is closed) and the writes waiting for it.
  mutable nx::sync::OrderedMutex m_waitingLock{nx::sync::LockLevel::kLoggerWaitingRows};
  std::shared_ptr<const RowLayout> m_layout;
  bool m_appendable = false;
  std::deque<WaitingWrite> m_waiting;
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
