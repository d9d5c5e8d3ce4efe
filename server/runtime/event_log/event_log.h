// The server's event log: every event the server reports to its operator, with its local
// time, type, source, text and the user logged in. The main store holds every event, in
// the log file or only in memory ("Create Log File"), up to "Maximum Events" (either
// dropping the oldest or stopping when full, "When Full"). While some kinds are switched
// off in the view ("Log Information", "Log Warnings", "Log Errors") a second store, the
// filter file beside the log, holds the events shown, and the view reads from it. While the
// main store is in the log file, its events are also text lines beside it (the log file's
// path with ".txt" added, event_log_text_copy.h).
//
// The log is the server's event log service: the runtime installs it in the driver host's
// services slot, and events of any thread arrive through AddEvent. The operations that
// take the log's lock wait for it at most CEventLogFile::kLockWait and otherwise fail; no
// operation calls out of the log while holding it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/runtime/event_log/event_log_file.h"
#include "server/runtime/event_log/event_log_settings.h"

namespace nx::settings {
class CSettingsCategoryList;
}

namespace nx::eventlog {

class CEventLog final : public nx::model::host::EventLog {
 public:
  // The name of the user in effect, recorded with every event.
  using UserNameSource = std::function<CString()>;

  // `editionCode`: what the resource file's edition query answered.
  explicit CEventLog(nx::settings::CSettingsCategoryList& categories, int editionCode = 0);
  ~CEventLog() override;
  CEventLog(const CEventLog&) = delete;
  CEventLog& operator=(const CEventLog&) = delete;

  // Registers (and so loads) the "Event Log" category and opens the log at its path.
  // False when no log can be opened; the log then stays closed and drops events.
  bool Open();
  // Saves the category and closes the stores. A "Log File Path" changed while running
  // takes the log file (and the filter file) there, unless a file already exists there:
  // the log then stays where it is and the setting goes back to the path in use.
  void Close();

  // Adds an event; a null source stands for the server. False when the log is full (and
  // stops when full) or closed. A failed write is not reported.
  bool AddEvent(DWORD type, const WCHAR* user, const WCHAR* message, const WCHAR* source);
  // The driver host's logging: the user is the one the user-name source names.
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  void SetUserNameSource(UserNameSource source);

  void Clear();
  // The number of events the view shows.
  DWORD GetRecordCount();
  // The shown event `index` (0 = oldest shown).
  bool GetRecord(DWORD index, CEventRecord& record, bool bypassCache);
  // Takes over the settings the page changed.
  void ApplySettings();
  bool TestAndClearChanged() { return m_changed.exchange(false); }
  void MarkChanged() { m_changed = true; }

  // The column text of the shown events at `indices`, for the clipboard.
  bool CopySelectionAsText(const std::vector<DWORD>& indices, CFile& out);
  // Every event of the main store as a text file.
  bool ExportText(const WCHAR* path);

  CEventLogSettings& Settings() { return m_settings; }
  bool IsOpen() const { return m_open; }
  bool IsFull() const { return m_full; }
  const CString& LogPath() const { return m_logPath; }
  const CString& FilterPath() const { return m_filterPath; }

 private:
  bool IsFilterActive() const;
  bool IsExcluded(DWORD type) const;
  bool RebuildFiltered();
  CEventLogFile& ShownStore() { return IsFilterActive() ? m_filtered : m_main; }
  void AppendLocked(CEventRecord& record);
  // Moves a store's file to the new path unless a file is there; false when it stays.
  static bool MoveFile(const CString& from, const CString& to);

  EventLogMutex m_lock{nx::sync::LockLevel::kEventLog};
  CEventLogSettings m_settings;
  nx::settings::CSettingsCategoryList& m_categories;
  CEventLogFile m_main;
  CEventLogFile m_filtered;
  CString m_logPath;
  CString m_filterPath;
  UserNameSource m_userName;
  std::atomic<bool> m_open{false};
  std::atomic<bool> m_changed{false};
  std::atomic<bool> m_full{false};
  bool m_logToFile = true;
};

// The filter file's path: the log path with every ".log" replaced by ".flt", or with ".flt"
// added when it holds no ".log".
CString FilterPathOf(const CString& logPath);

}  // namespace nx::eventlog
