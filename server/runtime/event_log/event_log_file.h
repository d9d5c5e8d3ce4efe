// One store of the event log: a log file on disk or its image in memory, in the log file
// format (16-byte header: magic, version 2, record count, reserved; then the records,
// oldest first). An index of record offsets gives any record without a scan, a cache
// window of records serves the view, and a writer thread of the store trims it to its
// maximum once it holds 50 records more.
//
// Every operation takes the store's lock, waiting for it at most kLockWait; an operation
// that cannot have it fails (false, or nothing for those that return nothing). The lock is
// recursive, so an owner may hold it (Hold) across a sequence of operations.
//
// A file at the path that is not an event log (wrong magic, version 1, a short header, a
// record count the file cannot hold or a record that cannot be read) is never used and
// never destroyed: Open moves it aside (SetAsidePath) and starts an empty log there.
//
// A disk store may keep its records as text lines beside its file too (SetTextCopy,
// event_log_text_copy.h): the same records, excess included, written anew whenever the
// store opens, is trimmed or cleared, and deleted with the file when the store moves to
// memory.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/memory_file.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/thread.h"
#include "platform/win/types.h"
#include "server/runtime/event_log/event_log_text_copy.h"
#include "server/runtime/event_log/event_record.h"

namespace nx::eventlog {

// The log's and its files' lock: waited for a bounded time (kLockWait), re-entrant.
using EventLogMutex = nx::sync::BasicOrderedMutex<std::recursive_timed_mutex>;

class CEventLogFile {
 public:
  static constexpr DWORD kMagic = 0x08031999;
  static constexpr DWORD kVersion = 2;
  static constexpr DWORD kRefusedVersion = 1;
  static constexpr UINT kHeaderBytes = 16;
  // How many records beyond the maximum wake the writer thread.
  static constexpr DWORD kTrimSlack = 50;
  // The writer thread yields the processor after copying this many records.
  static constexpr DWORD kTrimYieldEvery = 256;
  static constexpr UINT kMemoryGrowBytes = 1024;
  static constexpr DWORD kCloseWaitMs = 5000;
  static constexpr std::chrono::seconds kLockWait{10};

  CEventLogFile();
  // Closes the store.
  ~CEventLogFile();
  CEventLogFile(const CEventLogFile&) = delete;
  CEventLogFile& operator=(const CEventLogFile&) = delete;

  // Chooses the medium for the next Open or SwitchMedium. In memory-only mode the cache
  // size is 0.
  void SetMedium(const CString& path, bool memoryOnly, int cacheSize);
  // A size other than the current one replaces the cache; the window is always emptied.
  void SetCacheSize(int records);
  // With `wake`, a store holding more records than the maximum is trimmed soon.
  void SetMaxEvents(DWORD maximum, bool wake);
  // The text copy's path, written from the next opening on while the store is on disk
  // (empty: none).
  void SetTextCopy(const CString& path);

  // Opens the medium (a missing file is created) and indexes its records; the writer
  // thread starts when the store first needs a trim. False when no usable medium can be had.
  bool Open();
  // Ends the writer thread (waiting at most kCloseWaitMs) and closes the file.
  void Close();
  // Empties the store. False when the file cannot be made anew.
  bool Clear();
  // Adds the record at the end. False, leaving the store as it was, on a file error.
  bool Append(const CEventRecord& record);
  // Moves the records to the medium SetMedium chose: to memory, the log file is then
  // deleted; to disk, the memory image is then emptied.
  bool SwitchMedium(bool toMemory);
  // Trims the store to its newest `maximum` records when it holds more; run by the writer
  // thread, and by tests that drive the store themselves.
  void RunMaintenance();

  // Record `index` (0 = oldest). With `hideExcess` index 0 is the oldest visible record.
  bool GetRecord(DWORD index, CEventRecord& record, bool bypassCache, bool hideExcess);
  // The records shown: the smaller of the count and the maximum.
  DWORD VisibleCount();
  // The records held, excess over the maximum included.
  DWORD RawCount();

  // Every record, oldest first, excess included, as 8-bit text lines. False when the file
  // cannot be made or a record cannot be read.
  bool ExportText(const WCHAR* path);
  // The column text of the visible records at `indices` (UTF-16, NUL-terminated).
  bool WriteSelectionAsText(const std::vector<DWORD>& indices, CFile& out);

  // Closes the store and deletes its log file.
  void CloseAndRemove();

  // The path an unusable file found at the path was moved to by the last Open; empty when
  // there was none.
  const CString& SetAsidePath() const { return m_setAsidePath; }
  bool IsMemoryOnly() const { return m_memoryOnly; }
  bool IsOpen() const { return m_open; }

  // Holds the store's lock until the returned object goes; check it before relying on it.
  std::unique_lock<EventLogMutex> Hold();

 private:
  CFile& Medium() { return m_memoryOnly ? static_cast<CFile&>(m_memory) : m_disk; }
  bool OpenLocked();
  void CloseLocked();
  bool ClearLocked();
  // Reads and indexes every record of the medium; false when it is not an event log.
  bool IndexRecords();
  // Moves the unusable file at the path aside and creates an empty one.
  bool ReplaceUnusableFile();
  void WriteHeader();
  void ResetCacheWindow();
  bool ReadRecordAt(DWORD index, CEventRecord& record);
  bool ReadCached(DWORD index, CEventRecord& record);
  // Writes the text copy anew from the records, when the store is on disk.
  void RewriteTextCopy();
  // Copies `count` records from `first` on to `out` after a header with that count.
  void CopyRecords(DWORD first, DWORD count, CFile& out);
  void TrimDisk(DWORD excess);
  void TrimMemory(DWORD excess);
  void WakeWriter();
  void WriterLoop();

  EventLogMutex m_lock{nx::sync::LockLevel::kEventLogFile};
  CString m_path;
  CString m_setAsidePath;
  bool m_memoryOnly = false;
  bool m_open = false;
  CFile m_disk;
  CMemFile m_memory{kMemoryGrowBytes};
  std::vector<DWORD> m_offsets;
  DWORD m_count = 0;
  DWORD m_maximum = 0;
  CEventLogTextCopy m_textCopy;
  std::vector<CEventRecord> m_cache;
  long m_cacheFirst = -1;
  long m_cacheEnd = -1;

  nx::sync::OrderedMutex m_wakeLock{nx::sync::LockLevel::kEventLogState};
  std::condition_variable_any m_wake;
  bool m_exitSignalled = false;
  bool m_maintenanceSignalled = false;
  // Runs at the lowest priority from the first Open to Close.
  std::shared_ptr<nx::sync::ThreadObject> m_writer;
};

// Whether the file at the path starts with an event log header the log accepts.
bool IsEventLogFile(const CString& path);

}  // namespace nx::eventlog
