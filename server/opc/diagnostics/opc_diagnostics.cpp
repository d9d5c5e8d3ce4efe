/*
 * Keeps traced calls as events in a table and moves finished ones to a capture file on a writer
 * thread. StartEvent fills the next entry, AddLine and EndEvent reach it through its handle, and
 * the writer's WriteOutLocked drops old entries once the limit is reached, then appends complete
 * events. Entries already in the file form an unbroken run at the front of the table, which flush,
 * rollover and the header's count rely on. Methods ending in Locked expect m_lock to be held;
 * where locks nest, the order is m_controlLock, m_lock, m_signalLock.
 */
#include "server/opc/diagnostics/opc_diagnostics.h"

#include <algorithm>
#include <chrono>

#include "platform/paths/paths.h"
#include "platform/registry/registry_read.h"
#include "platform/text/compare.h"
#include "server/opc/diagnostics/capture_export.h"

namespace nx::opc {
namespace {

constexpr auto kWriterPeriod = std::chrono::milliseconds(10000);
// The smallest record: start time, an empty label and no lines.
constexpr std::uint64_t kSmallestRecord = 24 + 4 + 4;

// A capture file as a source of the record reader: reads at the file's position, bounded by
// the length the file had when it was opened.
class FileSource {
 public:
  explicit FileSource(CFile& file) : m_file(file), m_length(file.GetLength()) {}
  bool bytes(std::size_t n, void* destination) {
    return m_file.Read(destination, static_cast<UINT>(n)) == static_cast<UINT>(n);
  }
  std::size_t remaining() const {
    const DWORD position = m_file.GetPosition();
    // Both values are unsigned, so a position past the end must give 0 here instead of wrapping to
    // a huge number that would defeat the reader's count checks.
    return position < m_length ? m_length - position : 0;
  }

 private:
  CFile& m_file;
  const DWORD m_length;
};

void WriteBytes(CFile& file, const std::vector<std::uint8_t>& bytes) {
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// The header has a fixed size, so it can be rewritten in place with a new count without moving the
// records behind it. This leaves the position just after the header, so appending needs a seek to
// the end first.
void WriteHeader(CFile& file, DWORD count) {
  std::vector<std::uint8_t> header;
  WriteOpcDiagHeader(header, count);
  file.SeekToBegin();
  WriteBytes(file, header);
}

bool ContainsAutosaveName(const std::u16string& path) {
  return path.find(COpcDiagnostics::kAutosaveName) != std::u16string::npos;
}

std::u16string Lowered(std::u16string value) {
  text::MakeLower(value);
  return value;
}

}  // namespace

COpcDiagnostics::Options COpcDiagnostics::ReadOptions(HKEY root, const std::u16string& applicationKey) {
  const std::u16string key = applicationKey + u"\\OPC Diagnostics Window\\Options";
  Options options;
  // The fallback values passed here match the defaults in Options; keep the two in step.
  options.autoStartup = registry::ReadDword(root, key, u"Auto Startup", 0) != 0;
  options.autoSave = registry::ReadDword(root, key, u"Auto Save", 1) != 0;
  options.maximumEvents = ClampMaximumEvents(registry::ReadDword(root, key, u"Maximum Diagnostics", 5000));
  return options;
}

std::set<WORD> COpcDiagnostics::ReadFilter(HKEY root, const std::u16string& applicationKey,
                                           const std::vector<std::pair<WORD, std::u16string>>& kindKeys) {
  const std::u16string key = applicationKey + u"\\OPC Diagnostics Window\\Filter";
  std::set<WORD> filter;
  for (const auto& [kind, name] : kindKeys) {
    // The set holds the kinds to leave out, so an empty filter traces everything.
    if (registry::ReadDword(root, key, name, 1) == 0) filter.insert(kind);
  }
  return filter;
}

// 0 becomes 1000 and 40000 becomes 30000. The lower bound stays above kRolloverKeep, so a rollover
// at a clamped limit drops at least 500 events and does not recur on the very next pass.
DWORD COpcDiagnostics::ClampMaximumEvents(DWORD requested) {
  return std::clamp(requested, kLowestMaximum, kHighestMaximum);
}

std::u16string COpcDiagnostics::AutosavePath() { return paths::Join(paths::ProgramFolder(), kAutosaveName); }

COpcDiagnostics::COpcDiagnostics(EventLogger logger) : m_logger(std::move(logger)) {}

COpcDiagnostics::~COpcDiagnostics() { StopCapture(true); }

void COpcDiagnostics::Initialize(const Options& options, std::set<WORD> filter) {
  {
    std::lock_guard lock(m_lock);
    m_maximum = ClampMaximumEvents(options.maximumEvents);
    m_autoSave = options.autoSave;
    m_filter = std::move(filter);
  }
  // StartCapture takes m_controlLock and then m_lock itself, so m_lock has been released by this
  // point.
  if (options.autoStartup) {
    StartCapture();
    return;
  }
  std::lock_guard lock(m_lock);
  AllocateTable();
  if (m_autoSave) OpenFileLocked(AutosavePath());
}

void COpcDiagnostics::AllocateTable() {
  if (m_table.empty()) m_table.resize(kTableSize);
}

bool COpcDiagnostics::StartCapture() {
  std::lock_guard control(m_controlLock);
  {
    std::lock_guard lock(m_lock);
    if (m_capturing) return true;
    AllocateTable();
    // A capture the user opened for viewing is closed here, so that new events go to the autosave
    // file and not into the user's file.
    if (m_fileOpen && !IsAutosaveFileLocked()) ClearLocked();
    // An autosave file that is already open is not opened again: OpenFileLocked clears first,
    // which would cut that file to nothing and lose its events.
    if (!m_fileOpen && !OpenFileLocked(AutosavePath())) return false;
    {
      std::lock_guard signal(m_signalLock);
      m_stopRequested = false;
      m_limitChanged = false;
      // Set before the thread exists, so that SetMaximumEvents never takes a writer that is just
      // starting for one that has ended.
      m_writerRunning = true;
    }
    // m_writer is not joinable here: m_capturing is cleared only in StopCapture, which joins the
    // thread under the same m_controlLock. Assigning over a joinable std::thread would end the
    // process.
    m_writer = std::thread([this] { WriterThread(); });
    m_capturing = true;
  }
  // Runs without m_lock but still under m_controlLock, so the logger must not start or stop the
  // capture.
  if (m_logger) m_logger(kCaptureStartedEvent);
  return true;
}

void COpcDiagnostics::StopCapture(bool release) {
  std::lock_guard control(m_controlLock);
  // The flag goes down before the join, so no new events arrive while the writer makes its last
  // pass. The exchange also limits the stop message to a capture that was really running, as the
  // destructor calls this in any case.
  if (m_capturing.exchange(false) && m_logger) m_logger(kCaptureStoppedEvent);
  JoinWriter();
  if (!release) return;
  std::lock_guard lock(m_lock);
  // The path is taken before the file is closed, because it decides below whether the file is
  // deleted.
  const std::u16string path = m_fileOpen ? m_file.GetFilePath() : std::u16string();
  CloseFileLocked();
  DestroyEventsLocked();
  // Swapping with an empty vector gives the memory back, which clear() would not. The empty table
  // also makes StartEvent refuse events until AllocateTable runs again.
  std::vector<Entry>().swap(m_table);
  m_count = 0;
  if (!m_autoSave && ContainsAutosaveName(path)) {
    // A failed deletion is swallowed because the destructor comes through here and must not throw.
    try {
      CFile::Remove(path.c_str());
    } catch (...) {
    }
  }
}

// The caller must not hold m_lock: the writer needs it for its last flush, and the join would wait
// forever.
void COpcDiagnostics::JoinWriter() {
  if (!m_writer.joinable()) return;
  {
    // Setting the flag under m_signalLock keeps the writer from missing it between testing its
    // condition and going to sleep.
    std::lock_guard signal(m_signalLock);
    m_stopRequested = true;
  }
  m_signal.notify_all();
  m_writer.join();
}

void COpcDiagnostics::Clear() {
  std::lock_guard lock(m_lock);
  ClearLocked();
}

void COpcDiagnostics::ClearLocked() {
  if (m_fileOpen) {
    if (IsAutosaveFileLocked()) {
      try {
        m_file.SetLength(0);
      } catch (...) {
      }
    } else {
      CloseFileLocked();
    }
  }
  DestroyEventsLocked();
  for (Entry& entry : m_table) entry = Entry{};
  m_count = 0;
  Changed();
}

void COpcDiagnostics::DestroyEventsLocked() {
  for (Entry& entry : m_table) entry.event.reset();
  m_live.clear();
}

void COpcDiagnostics::CloseFileLocked() {
  if (m_fileOpen) m_file.Abort();
  m_fileOpen = false;
}

bool COpcDiagnostics::IsAutosaveFileLocked() const { return m_fileOpen && ContainsAutosaveName(m_file.GetFilePath()); }

COpcDiagnostics::EventHandle COpcDiagnostics::StartEvent(WORD kind, const std::u16string& label) {
  if (!m_capturing) return 0;
  std::lock_guard lock(m_lock);
  // m_capturing is tested again because the capture may have stopped while this call waited for
  // the lock. Events are accepted up to 500 past the limit, which leaves room until the writer's
  // next pass: with a limit of 5000, entries 0 to 5499 can fill. At the highest clamped limit,
  // 30000 + 500 is exactly kTableSize.
  if (!m_capturing || m_table.empty() || m_filter.count(kind) != 0 || m_count >= m_maximum + kRolloverKeep ||
      m_count >= kTableSize)
    return 0;
  Entry& entry = m_table[m_count];
  // The counter is incremented before use, so the first handle is 1 and 0 stays free for "no
  // event". Clearing does not reset it, which is what keeps old handles from matching new events.
  entry = Entry{std::make_unique<COpcDiagnosticEvent>(), ++m_lastHandle, false, 0};
  entry.event->Start(label);
  m_live[entry.handle] = m_count;
  ++m_count;
  Changed();
  return entry.handle;
}

// The pointer is valid only while m_lock is held, since a flush, rollover or clear destroys the
// event. m_live must therefore change together with the table's event pointers.
COpcDiagnosticEvent* COpcDiagnostics::FindLocked(EventHandle event) {
  const auto found = m_live.find(event);
  return found == m_live.end() ? nullptr : m_table[found->second].event.get();
}

void COpcDiagnostics::AddLine(EventHandle event, const std::u16string& text) {
  if (!m_capturing || event == 0) return;
  std::lock_guard lock(m_lock);
  if (COpcDiagnosticEvent* found = FindLocked(event)) {
    found->AddLine(text);
    Changed();
  }
}

void COpcDiagnostics::EndEvent(EventHandle event) {
  if (!m_capturing || event == 0) return;
  std::lock_guard lock(m_lock);
  if (COpcDiagnosticEvent* found = FindLocked(event)) {
    found->Complete();
    Changed();
  }
}

bool COpcDiagnostics::OpenFile(const std::u16string& path) {
  std::lock_guard lock(m_lock);
  AllocateTable();
  return OpenFileLocked(path);
}

// The table must be allocated beforehand, because indexing writes straight into its entries. The
// old capture is given up before the new file is tried, so a failed open leaves an empty capture
// and no open file.
bool COpcDiagnostics::OpenFileLocked(const std::u16string& path) {
  ClearLocked();
  CloseFileLocked();
  if (!m_file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite)) return false;
  m_fileOpen = true;
  bool indexed = false;
  try {
    indexed = IndexFileLocked();
  } catch (...) {
    indexed = false;
  }
  if (!indexed) {
    // Indexing may have filled some entries before it failed, so the table is wiped again. A
    // damaged autosave file is cut to nothing by this, while any other file is just closed.
    ClearLocked();
    CloseFileLocked();
    return false;
  }
  Changed();
  return true;
}

bool COpcDiagnostics::IndexFileLocked() {
  FileSource source(m_file);
  // A new or emptied file has no header yet: an empty capture, the writer adds one.
  if (source.remaining() < kOpcDiagHeaderSize) return true;
  std::uint8_t raw[kOpcDiagHeaderSize];
  if (!source.bytes(sizeof raw, raw)) return false;
  bytes::ByteReader header(raw, sizeof raw);
  std::uint32_t count = 0;
  ReadOpcDiagHeader(header, count);
  // The constant is 64-bit, so the product cannot overflow. A count of 10 needs at least 10 * 32 =
  // 320 bytes after the header.
  if (count > kTableSize || count * kSmallestRecord > source.remaining()) return false;
  DiagnosticRecord record;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Records vary in length, so their offsets are found only by reading them all in order; the
    // texts themselves are not kept.
    const DWORD offset = m_file.GetPosition();
    if (ReadOpcDiagRecord(source, record) != RecordRead::kOk) return false;
    m_table[i].inFile = true;
    m_table[i].offset = offset;
  }
  m_count = count;
  return true;
}

// Takes the record from memory while the event is there, otherwise reads it from the file at its
// stored offset. The seek moves the position the writer also uses, which is harmless because
// FlushLocked seeks to the end before each append.
bool COpcDiagnostics::RecordLocked(int index, DiagnosticRecord& record) {
  if (index < 0 || static_cast<DWORD>(index) >= m_count) return false;
  const Entry& entry = m_table[index];
  if (entry.event != nullptr) {
    record = entry.event->Record();
    return true;
  }
  if (!entry.inFile || !m_fileOpen) return false;
  try {
    m_file.Seek(static_cast<LONG>(entry.offset), CFile::begin);
    FileSource source(m_file);
    return ReadOpcDiagRecord(source, record) == RecordRead::kOk;
  } catch (...) {
    return false;
  }
}

bool COpcDiagnostics::GetEventTime(int index, DiagnosticTime& time) {
  std::lock_guard lock(m_lock);
  DiagnosticRecord record;
  if (!RecordLocked(index, record)) return false;
  time = record.start;
  return true;
}

bool COpcDiagnostics::GetEventLabel(int index, std::u16string& label) {
  std::lock_guard lock(m_lock);
  DiagnosticRecord record;
  if (!RecordLocked(index, record)) return false;
  label = record.label;
  return true;
}

DWORD COpcDiagnostics::GetEventLineCount(int index) {
  std::lock_guard lock(m_lock);
  DiagnosticRecord record;
  return RecordLocked(index, record) ? static_cast<DWORD>(record.lines.size()) : 0;
}

bool COpcDiagnostics::GetEventLine(int index, int line, std::u16string& text) {
  std::lock_guard lock(m_lock);
  DiagnosticRecord record;
  if (!RecordLocked(index, record) || line < 0 || static_cast<std::size_t>(line) >= record.lines.size()) return false;
  text = record.lines[line];
  return true;
}

int COpcDiagnostics::FindEvent(int startEvent, int startLine, const std::u16string& text, bool matchCase, int* line) {
  std::lock_guard lock(m_lock);
  const int count = static_cast<int>(m_count);
  if (startEvent < -1 || startEvent >= count || startLine < -1) return -1;
  const std::u16string needle = matchCase ? text : Lowered(text);
  const auto matches = [&](const std::u16string& haystack) {
    return (matchCase ? haystack : Lowered(haystack)).find(needle) != std::u16string::npos;
  };
  DiagnosticRecord record;
  if (line == nullptr) {
    for (int index = startEvent + 1; index < count; ++index) {
      if (RecordLocked(index, record) && matches(record.label)) return index;
    }
    return -1;
  }
  *line = -1;
  for (int index = std::max(startEvent, 0); index < count; ++index) {
    if (!RecordLocked(index, record)) continue;
    // The start event is searched from the line after the start line, the others from their label.
    const bool continuing = index == startEvent;
    if (!continuing && matches(record.label)) return index;
    const int first = continuing ? startLine + 1 : 0;
    for (int k = first; k < static_cast<int>(record.lines.size()); ++k) {
      if (matches(record.lines[k])) {
        *line = k;
        return index;
      }
    }
  }
  return -1;
}

DWORD COpcDiagnostics::GetEventCount() const {
  std::lock_guard lock(m_lock);
  return m_count;
}

bool COpcDiagnostics::SaveAs(const std::u16string& path) {
  std::vector<std::uint8_t> bytes;
  {
    std::lock_guard lock(m_lock);
    std::vector<DiagnosticRecord> records;
    records.reserve(m_count);
    for (DWORD index = 0; index < m_count; ++index) {
      DiagnosticRecord record;
      // One unreadable record fails the whole save before the target is opened, so an existing
      // target keeps its contents.
      if (!RecordLocked(static_cast<int>(index), record)) return false;
      records.push_back(std::move(record));
    }
    bytes = IsTextExportName(path) ? ExportCaptureText(records) : ExportCaptureFile(records);
  }
  // Written after the capture is read whole, so that saving onto the capture's own file
  // cannot read back what it is overwriting.
  CFile target;
  if (!target.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    WriteBytes(target, bytes);
    target.Close();
    return true;
  } catch (...) {
    target.Abort();
    return false;
  }
}

void COpcDiagnostics::SetMaximumEvents(DWORD maximum) {
  bool lowered = false;
  {
    std::lock_guard lock(m_lock);
    lowered = maximum < m_maximum && m_capturing;
    m_maximum = maximum;
  }
  // The wait below happens without m_lock, which the writer needs for its pass. Lowering the limit
  // from 5000 to 2000 with 3000 events held makes that pass roll over, leaving the last 500.
  if (!lowered) return;
  std::unique_lock signal(m_signalLock);
  m_limitAcknowledged = false;
  m_limitChanged = true;
  m_signal.notify_all();
  // The writer answers after its next pass; one that has stopped meanwhile answers nothing.
  m_signal.wait(signal, [this] { return m_limitAcknowledged || !m_writerRunning; });
}

void COpcDiagnostics::SetAutoSave(bool on) {
  std::lock_guard lock(m_lock);
  m_autoSave = on;
}

void COpcDiagnostics::SetFilter(std::set<WORD> filter) {
  std::lock_guard lock(m_lock);
  m_filter = std::move(filter);
}

void COpcDiagnostics::WriterThread() {
  for (;;) {
    bool stop = false;
    bool limit = false;
    {
      std::unique_lock signal(m_signalLock);
      // A time-out also leads to a pass, so complete events reach the file about every ten seconds
      // without any request.
      m_signal.wait_for(signal, kWriterPeriod, [this] { return m_stopRequested || m_limitChanged; });
      // The flags are taken and reset under the lock, so a request that arrives during the pass
      // stays set for the next round. A stop still gets its pass below before the thread returns.
      stop = std::exchange(m_stopRequested, false);
      limit = std::exchange(m_limitChanged, false);
    }
    {
      // m_signalLock has been released here. StartCapture takes it while holding m_lock, so taking
      // them the other way round could deadlock.
      std::lock_guard lock(m_lock);
      WriteOutLocked();
    }
    std::lock_guard signal(m_signalLock);
    if (limit) m_limitAcknowledged = true;
    if (stop) m_writerRunning = false;
    if (limit || stop) m_signal.notify_all();
    if (stop) return;
  }
}

void COpcDiagnostics::WriteOutLocked() {
  if (!m_fileOpen || m_table.empty()) return;
  try {
    // This is a new file or one emptied by Clear. Any partial header is dropped so that the first
    // record lands right after a full one.
    if (m_file.GetLength() < kOpcDiagHeaderSize) {
      m_file.SetLength(0);
      WriteHeader(m_file, 0);
    }
    // Rolling over before the flush avoids writing events that are about to be dropped.
    if (m_count >= m_maximum) RolloverLocked();
    FlushLocked();
  } catch (...) {
    // A file that cannot be written keeps the events in memory until the table is full.
  }
}

void COpcDiagnostics::RolloverLocked() {
  const DWORD keep = std::min(kRolloverKeep, m_count);
  const DWORD first = m_count - keep;
  // The kept records already in the file go to a new file first: the table changes only once
  // that file has taken the capture file's place.
  const std::u16string capturePath = m_file.GetFilePath();
  const std::u16string tempPath = paths::Join(paths::ProgramFolder(), kRolloverName);
  std::vector<DWORD> offsets;
  {
    CFile temp(tempPath.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    // Reserves the header's space so the records start behind it; the real count is known only
    // after the loop and is written then.
    WriteHeader(temp, kRolloverKeep);
    DiagnosticRecord record;
    std::vector<std::uint8_t> bytes;
    // Stops at the first kept entry that is not in the file, since those after it are in memory
    // too. With 5000 events of which 4700 are in the file, entries 4500 to 4699 are copied and the
    // other 300 keep their events.
    for (DWORD index = first; index < m_count && m_table[index].inFile; ++index) {
      m_file.Seek(static_cast<LONG>(m_table[index].offset), CFile::begin);
      FileSource source(m_file);
      if (ReadOpcDiagRecord(source, record) != RecordRead::kOk) return;  // a damaged file is not rolled over
      bytes.clear();
      WriteOpcDiagRecord(bytes, record);
      offsets.push_back(temp.SeekToEnd());
      WriteBytes(temp, bytes);
    }
    WriteHeader(temp, static_cast<DWORD>(offsets.size()));
    temp.Close();
  }
  m_file.Close();
  // Cleared before the removal and rename, either of which can throw, so the flag never claims a
  // file that is closed.
  m_fileOpen = false;
  CFile::Remove(capturePath.c_str());
  CFile::Rename(tempPath.c_str(), capturePath.c_str());
  for (DWORD index = 0; index < first; ++index) m_table[index].event.reset();
  std::move(m_table.begin() + first, m_table.begin() + m_count, m_table.begin());
  // Moved-from entries lose their event but still carry their old handle, offset and inFile flag,
  // so they are reset.
  for (DWORD index = keep; index < kTableSize; ++index) m_table[index] = Entry{};
  m_count = keep;
  m_live.clear();
  for (DWORD index = 0; index < keep; ++index) {
    // Offsets into the old file no longer apply: the first kept record now sits at 24, right after
    // the header. m_live is rebuilt too, as each event's index has dropped by `first`.
    if (index < offsets.size()) m_table[index].offset = offsets[index];
    if (m_table[index].event != nullptr) m_live[m_table[index].handle] = index;
  }
  m_fileOpen = m_file.Open(capturePath.c_str(), CFile::modeReadWrite) != FALSE;
  Changed();
}

void COpcDiagnostics::FlushLocked() {
  DWORD inFile = 0;
  std::vector<std::uint8_t> bytes;
  for (DWORD index = 0; index < m_count; ++index) {
    Entry& entry = m_table[index];
    if (entry.inFile) {
      ++inFile;
      continue;
    }
    // An unfinished event holds back those after it, keeping the file in table order. If 0, 1 and
    // 3 are complete and 2 is not, only 0 and 1 are written, and 3 waits for 2.
    if (entry.event == nullptr || !entry.event->IsComplete()) break;
    bytes.clear();
    WriteOpcDiagRecord(bytes, entry.event->Record());
    const DWORD offset = m_file.SeekToEnd();
    WriteBytes(m_file, bytes);
    entry.inFile = true;
    entry.offset = offset;
    m_live.erase(entry.handle);
    entry.event.reset();
    ++inFile;
  }
  // Written last, so the header counts only records that are already in the file.
  WriteHeader(m_file, inFile);
}

}  // namespace nx::opc
