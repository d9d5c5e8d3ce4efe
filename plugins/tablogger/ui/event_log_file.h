// The configuration side's event log: a log image in the event log file format (16-byte
// header: magic, version 2, record count, reserved; then the records, oldest first) with an
// index of record offsets. A maintenance thread trims it back to its newest `limit` records
// once it holds 50 more. The image is kept in memory; its path only names it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/files/memory_file.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

namespace nx::tablogger {

// One event: a reserved 16-bit word, the local time (calendar fields, milliseconds of the
// day, day of the year: 24 bytes), the level (32-bit), then the user, the source and the text
// as record strings.
struct EventEntry {
  SYSTEMTIME time{};
  DWORD level = 0;
  CString user;
  CString source;
  CString text;

  // Raises the int -1 on a short read or an oversized string.
  void Read(CFile* file);
  void Write(CFile* file) const;
};

// "3/7/26".
CString EventDateText(const SYSTEMTIME& time);
// " 3:07:09 PM": with seconds, 500 ms and more rounding them up.
CString EventTimeText(const SYSTEMTIME& time);

// The offsets of the records of a log image; false when the image is not an event log
// (short header, wrong magic, another version, a count the image cannot hold, a record that
// cannot be read). `end`, when given, receives the offset after the last record.
bool IndexEventImage(const BYTE* data, std::size_t size, std::vector<DWORD>& offsets, DWORD* end = nullptr);

class CEventLogFile {
 public:
  static constexpr DWORD kMagic = 0x08031999;
  static constexpr DWORD kVersion = 2;
  static constexpr UINT kHeaderBytes = 16;
  static constexpr DWORD kTrimSlack = 50;
  static constexpr DWORD kCloseWaitMs = 5000;

  CEventLogFile() = default;
  ~CEventLogFile();
  CEventLogFile(const CEventLogFile&) = delete;
  CEventLogFile& operator=(const CEventLogFile&) = delete;

  void SetLimit(DWORD limit) { m_limit = limit; }
  DWORD Limit() const { return m_limit; }
  // Opens the log in memory under the name `path`, taking `image` when it is an event log
  // and starting afresh otherwise; starts the maintenance thread on the first open.
  bool Open(const CString& path, std::vector<BYTE> image = {});
  // Ends the maintenance thread (waiting at most kCloseWaitMs) and closes the log.
  void Close();
  bool IsOpen() const { return m_open; }
  const CString& Path() const { return m_path; }

  bool Append(const EventEntry& entry);
  // Empties the log.
  bool Reset();
  DWORD Count();
  bool GetRecord(DWORD index, EventEntry& entry);
  // The header and records as they stand.
  std::vector<BYTE> Image();
  // The column text (Date, Time, Source, Event, Level) of the records at `indices`, headed,
  // as NUL-terminated UTF-16.
  bool WriteSelectionAsText(const std::vector<DWORD>& indices, CFile& out);
  // Keeps the newest `limit` records when there are more; run by the maintenance thread.
  void RunMaintenance();

 private:
  bool Index();
  void StartFresh();
  void Wake();
  void MaintenanceLoop();

  // The log's own state, a leaf of the plug-in's inner locks: taken again by its holder (a
  // selection's text reads its records), with only the wake lock taken under it.
  nx::sync::OrderedRecursiveMutex m_lock{nx::sync::LockLevel::kLoggerState};
  CString m_path;
  bool m_open = false;
  DWORD m_limit = 0;
  CMemFile m_image{1024};
  std::vector<DWORD> m_offsets;

  nx::sync::OrderedMutex m_wakeLock{nx::sync::LockLevel::kLoggerState};
  std::condition_variable_any m_wake;
  bool m_quit = false;
  bool m_refresh = false;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::tablogger
