// A log group at run time: a copy of one configured group, its server items and triggers,
// and the table of one data source it writes rows into. The data source's service thread
// drives it (Service opens the table and evaluates the triggers); server threads deliver
// item updates and client writes of "_Enabled". The narrow and wide kinds differ only in
// how they lay the items out in rows.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/group_tags.h"
#include "plugins/tablogger/runtime/log_database.h"
#include "plugins/tablogger/runtime/log_item.h"
#include "plugins/tablogger/runtime/log_recordset.h"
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
  void OnSubscribeComplete() override;
  void OnUnsubscribeComplete() override;
  bool IsTriggered() const override { return m_tags.IsTriggered(); }
  bool IsEnabled() const override { return m_tags.IsEnabled(); }

  void SetRegistered(bool enable);
  void OnInternalTagWrite(CTag* tag, const VARIANT& value, DWORD transaction) override;
  void OnItemChanged(const FILETIME& changeTime) override;
  void OnItemUnchanged() override {}
  // One write: 1 on success, 0 on failure.
  int LogData(bool force);

  uint64_t GetInsertionCount() const;

 protected:
  // The rows of one write: every item when forced, otherwise the changes not yet logged.
  virtual void WriteRows(bool force) = 0;
  // Whether the item has a change that no change write has logged yet.
  static bool IsUnlogged(const CLogItem& item, const CLogItem::State& state) {
    return state.changes != item.LoggedChanges();
  }
  // Fills the columns of one item, as it was read, into the current new record; false on a
  // database error.
  bool SetRowFields(const CConfigTableAlias& alias, const CLogItem& item, const CLogItem::State& state, bool force);
  // Report a failure of a write once in the group's life: one of the database, with the
  // driver's message, and a value that does not convert to its column.
  void ReportWriteFailure(const std::u16string& reason);
  void ReportConversionFailure();
  // Marks the current write as failed; true when no write failure was reported before.
  bool FirstWriteFailure();

  CConfigLogGroup m_configuration;
  nx::sync::OrderedRecursiveMutex m_itemLock{nx::sync::LockLevel::kLoggerGroupItems};
  std::vector<std::unique_ptr<CLogItem>> m_items;
  std::unique_ptr<CLogRecordset> m_recordset;
  // The changes the current write holds, noted as logged when it commits.
  std::vector<std::pair<CLogItem*, uint64_t>> m_writtenChanges;

 private:
  bool Open();
  void Close();
  void EvaluateTriggers();
  void LogOnChange();
  bool HasUnloggedChanges();
  int AddServerItemReferences();
  void DeleteServerItemReferences();
  void SetErrorState(bool error);
  // Waits (bounded) until the flag is set by the data source, and clears it.
  bool WaitForCompletion(bool& flag);
  void Complete(bool& flag);
  ILoggerHostCallback* Host() const;

  RuntimeExecutive& m_runtime;
  const CString m_configuredTableName;
  const std::map<CString, CConfigTableAlias> m_configuredAliases;
  CLogDatabase m_database;
  mutable nx::sync::OrderedRecursiveMutex m_databaseLock{nx::sync::LockLevel::kLoggerDatabase};
  nx::sync::OrderedRecursiveMutex m_registrationLock{nx::sync::LockLevel::kLoggerRegistration};
  nx::sync::OrderedMutex m_createLock{nx::sync::LockLevel::kLoggerTableCreation};
  std::vector<std::unique_ptr<CLogTrigger>> m_triggers;
  GroupTags m_tags;
  DWORD m_reopenStart;
  std::weak_ptr<CSubscriptionManager> m_dataSource;
  uint64_t m_insertionCount = 0;
  uint32_t m_reportFlags = 0;
  bool m_tableCreated = false;
  bool m_inTransaction = false;
  bool m_writeFailed = false;  // a row of the current write failed: the write is rolled back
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
  void WriteRows(bool force) override;
};

// One row per logging event, each item in the columns of its own alias.
class CWideLogGroup final : public CLogGroup {
 public:
  using CLogGroup::CLogGroup;

 protected:
  void WriteRows(bool force) override;
};

// The kind the configuration's alias map asks for.
std::shared_ptr<CLogGroup> MakeLogGroup(const CConfigLogGroup& configuration, RuntimeExecutive& runtime);

}  // namespace nx::tablogger
