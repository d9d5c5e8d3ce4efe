// The OPC diagnostics capture: every traced OPC call becomes an event (label, start time, time-
// stamped lines) in a fixed table, and a writer thread moves complete events into a capture
// file ("autosave.opcdiag" in the program's folder, or a file the user opened). The diagnostics
// window reads, searches, opens and saves captures through it.
//
// The trace refers to its event by a handle that is never reused: an event flushed, cleared or
// dropped by a rollover only makes its handle unknown, so a late line is dropped and nothing
// dangles. While nothing captures, starting an event costs one flag test.
//
// One lock guards the table, the file, the flags and the counters; each entry point holds it
// for its whole work, the writer for a whole flush or rollover. StopCapture and
// SetMaximumEvents wait for the writer without it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files/file.h"
#include "platform/registry/registry.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/diagnostics/diagnostic_event.h"

namespace nx::opc {

class COpcDiagnostics {
 public:
  using EventHandle = std::uint64_t;  // 0: no event
  // A message of the event log, logged by its ID.
  using EventLogger = std::function<void(UINT)>;

  static constexpr DWORD kTableSize = 30500;
  static constexpr DWORD kRolloverKeep = 500;
  static constexpr DWORD kLowestMaximum = 1000;
  static constexpr DWORD kHighestMaximum = 30000;
  static constexpr UINT kCaptureStartedEvent = 3861;
  static constexpr UINT kCaptureStoppedEvent = 3862;
  static constexpr const char16_t* kAutosaveName = u"autosave.opcdiag";
  static constexpr const char16_t* kRolloverName = u"autosave.temp";

  // The options kept under "OPC Diagnostics Window\Options" of the application's key.
  struct Options {
    bool autoStartup = false;
    bool autoSave = true;
    DWORD maximumEvents = 5000;
  };
  // Reads the options ("Auto Startup", "Auto Save", "Maximum Diagnostics", the last clamped).
  static Options ReadOptions(HKEY root, const std::u16string& applicationKey);
  // The kinds whose key under "OPC Diagnostics Window\Filter" is 0; `kindKeys` names each kind's
  // key ("interface\method").
  static std::set<WORD> ReadFilter(HKEY root, const std::u16string& applicationKey,
                                   const std::vector<std::pair<WORD, std::u16string>>& kindKeys);
  static DWORD ClampMaximumEvents(DWORD requested);

  explicit COpcDiagnostics(EventLogger logger = {});
  // Stops the capture and releases the table (StopCapture (true)).
  ~COpcDiagnostics();
  COpcDiagnostics(const COpcDiagnostics&) = delete;
  COpcDiagnostics& operator=(const COpcDiagnostics&) = delete;

  // At start-up: takes the options and filter, then captures at once or shows the last
  // autosaved capture.
  void Initialize(const Options& options, std::set<WORD> filter);

  // Starts capturing into the open autosave file, or into the autosave file opened now (its
  // events stay); false when that file cannot be opened.
  bool StartCapture();
  // Stops the writer after a last flush; with `release` also closes the file, drops the table
  // and, without autosave, deletes the autosave file.
  void StopCapture(bool release);
  bool IsCapturing() const { return m_capturing; }
  // Empties the capture: an autosave file is cut to nothing, any other file closed.
  void Clear();

  // The trace's three entry points.
  EventHandle StartEvent(WORD kind, const std::u16string& label);
  void AddLine(EventHandle event, const std::u16string& text);
  void EndEvent(EventHandle event);

  // Shows a capture file (created when missing); false when it cannot be opened or is damaged:
  // a short record, a string above 65535 units, or more records than the table holds.
  bool OpenFile(const std::u16string& path);
  // Writes the capture to a file: text for a ".txt" name (any case), else ".opcdiag".
  bool SaveAs(const std::u16string& path);

  void SetMaximumEvents(DWORD maximum);
  void SetAutoSave(bool on);
  void SetFilter(std::set<WORD> filter);

  // Per event index, 0 to count-1; false (or 0) outside.
  bool GetEventTime(int index, DiagnosticTime& time);
  bool GetEventLabel(int index, std::u16string& label);
  DWORD GetEventLineCount(int index);
  bool GetEventLine(int index, int line, std::u16string& text);
  // The index of the first event after `startEvent` whose label (or, with `line`, label or
  // line after `startLine`) contains the text; -1 when none. Does not wrap around.
  int FindEvent(int startEvent, int startLine, const std::u16string& text, bool matchCase, int* line);

  DWORD GetEventCount() const;
  DWORD GetChangeCounter() const { return m_changes; }
  // The autosave file's path in the program's folder.
  static std::u16string AutosavePath();

 private:
  struct Entry {
    std::unique_ptr<COpcDiagnosticEvent> event;  // held in memory
    EventHandle handle = 0;
    bool inFile = false;  // else: in memory, or empty without an event
    DWORD offset = 0;     // of its record in the file
  };

  void AllocateTable();
  void DestroyEventsLocked();
  void ClearLocked();
  bool OpenFileLocked(const std::u16string& path);
  // Indexes the records of the open file; false for a damaged file or one the table cannot hold.
  bool IndexFileLocked();
  void CloseFileLocked();
  bool IsAutosaveFileLocked() const;
  COpcDiagnosticEvent* FindLocked(EventHandle event);
  bool RecordLocked(int index, DiagnosticRecord& record);
  void WriteOutLocked();
  void RolloverLocked();
  void FlushLocked();
  void WriterThread();
  void JoinWriter();
  void Changed() { ++m_changes; }

  const EventLogger m_logger;
  // Serialises starting and stopping the capture.
  nx::sync::OrderedMutex m_controlLock{nx::sync::LockLevel::kServerState};

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  CFile m_file;
  bool m_fileOpen = false;
  std::vector<Entry> m_table;                     // kTableSize entries once allocated, never grown
  std::unordered_map<EventHandle, DWORD> m_live;  // handles of the events in memory
  EventHandle m_lastHandle = 0;
  std::atomic<bool> m_capturing{false};
  bool m_autoSave = true;
  DWORD m_count = 0;
  DWORD m_maximum = 5000;
  std::set<WORD> m_filter;
  std::atomic<DWORD> m_changes{0};

  nx::sync::OrderedMutex m_signalLock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any m_signal;
  bool m_stopRequested = false;
  bool m_limitChanged = false;
  bool m_limitAcknowledged = false;
  bool m_writerRunning = false;
  std::thread m_writer;
};

}  // namespace nx::opc
