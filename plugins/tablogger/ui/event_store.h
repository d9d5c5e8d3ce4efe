// The applet's event store: the event messages of the runtime and of the configurator, kept
// in memory for the configuration window's event view, at most kLimit of them (the oldest
// go first), with a companion filter log. While the full flag is set entries are refused.
#pragma once

#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "plugins/tablogger/ui/event_log_file.h"

namespace nx::tablogger {

class CEventStore {
 public:
  static constexpr DWORD kLimit = 4096;

  // Opens the log under `logPath` (a ".log" name; the filter log takes the ".flt" name),
  // empty, and marks the store changed.
  bool Open(const CString& logPath);
  void Close();
  bool IsOpen() const { return m_open; }

  // Appends an entry stamped with the local time now; without a source the configurator
  // title is used. False while the store is full or closed.
  bool AddEvent(const WCHAR* source, const WCHAR* text, int level);
  DWORD GetEventCount();
  bool GetEvent(DWORD index, EventEntry& entry);
  // The changed flag, cleared by the reading.
  bool TestAndClearChanged();
  void SetChanged();
  // Clears the full flag, removes every entry and marks the store changed.
  bool ResetEvents();
  // The listed entries as text (the log's layout) into `out`.
  bool CopyEvents(const std::vector<DWORD>& indices, CFile& out);
  // Empties the log and closes the filter log.
  void PurgeEventFiles();

  void SetFull(bool full);
  bool IsFull();

  CEventLogFile& Log() { return m_log; }
  CEventLogFile& Filter() { return m_filter; }

 private:
  // Taken again by its holder; the two log files' locks are taken under it.
  nx::sync::OrderedRecursiveMutex m_lock{nx::sync::LockLevel::kLoggerEventStore};
  bool m_open = false;
  bool m_full = false;
  bool m_changed = false;
  CEventLogFile m_log;
  CEventLogFile m_filter;
};

}  // namespace nx::tablogger
