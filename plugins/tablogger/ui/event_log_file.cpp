/*
 * Keeps an event log as a file image in memory: a header with a record count, followed by records
 * of varying length, whose start positions are held in m_offsets. Open indexes an existing image
 * or starts an empty one, and Append adds records at the end. Once the count passes the limit by a
 * set slack, a low-priority thread is woken to drop the oldest records. m_lock guards the image,
 * the offsets and the open flag, while m_wakeLock guards the flags that steer the thread. Close
 * stops the thread before it clears the data.
 */
#include "plugins/tablogger/ui/event_log_file.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

using nx::tables::records::Read;
using nx::tables::records::Write;

constexpr UINT kTextDate = 52197;
// WriteSelectionAsText walks the ids from kTextDate to this one as column headings; the range has
// to hold exactly kColumns ids, in column order.
constexpr UINT kTextLevel = 52201;
constexpr int kColumns = 5;
constexpr int kColumnGap = 3;
// The smallest stored record: every string empty.
constexpr DWORD kMinRecordBytes = 2 + 24 + 4 + 3 * 4;

// Counts from 0 for 1 January. For 1 March 2024 it gives 59 + 1 + 1 - 1 = 60, and for 1 March 2023
// it gives 59. The clamp keeps a month of 0 or above 12 inside the table.
DWORD DayOfYear(const SYSTEMTIME& time) {
  static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int month = std::clamp<int>(time.wMonth, 1, 12);
  const int year = time.wYear;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return static_cast<DWORD>(kDaysBefore[month - 1] + (leap && month > 2 ? 1 : 0) + time.wDay - 1);
}

// Leaves the file position just behind the header, where RunMaintenance goes on to write the kept
// records.
void WriteHeader(CFile& file, DWORD count) {
  file.SeekToBegin();
  Write<std::uint32_t>(&file, CEventLogFile::kMagic);
  Write<std::uint32_t>(&file, CEventLogFile::kVersion);
  Write<std::uint32_t>(&file, count);
  Write<std::uint32_t>(&file, 0);
}

CString LevelText(DWORD level) {
  CString text;
  text.Format(u"%u", static_cast<unsigned>(level));
  return text;
}

}  // namespace

CString EventDateText(const SYSTEMTIME& time) {
  CString text;
  text.Format(u"%d/%d/%02d", time.wMonth, time.wDay, time.wYear % 100);
  return text;
}

// Rounds to the nearest second on a 12-hour clock: 13:05:09.000 gives " 1:05:09 PM", and
// 23:59:59.500 rounds up to 86400 seconds, which wraps to 0 and gives "12:00:00 AM".
CString EventTimeText(const SYSTEMTIME& time) {
  int seconds = time.wHour * 3600 + time.wMinute * 60 + time.wSecond + (time.wMilliseconds >= 500 ? 1 : 0);
  seconds %= 24 * 3600;
  const int hour = seconds / 3600;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  CString text;
  text.Format(u"%2d:%02d:%02d %s", hour12, seconds / 60 % 60, seconds % 60, hour < 12 ? u"AM" : u"PM");
  return text;
}

// Must read the fields in the order and widths that Write uses. The two values derived from the
// time are read only to move past them.
void EventEntry::Read(CFile* file) {
  nx::tables::records::Read<std::uint16_t>(file);  // reserved
  time.wYear = nx::tables::records::Read<std::uint16_t>(file);
  time.wMonth = nx::tables::records::Read<std::uint16_t>(file);
  time.wDayOfWeek = nx::tables::records::Read<std::uint16_t>(file);
  time.wDay = nx::tables::records::Read<std::uint16_t>(file);
  time.wHour = nx::tables::records::Read<std::uint16_t>(file);
  time.wMinute = nx::tables::records::Read<std::uint16_t>(file);
  time.wSecond = nx::tables::records::Read<std::uint16_t>(file);
  time.wMilliseconds = nx::tables::records::Read<std::uint16_t>(file);
  nx::tables::records::Read<std::uint32_t>(file);  // milliseconds of the day
  nx::tables::records::Read<std::uint32_t>(file);  // day of the year
  level = nx::tables::records::Read<std::uint32_t>(file);
  ReadArchiveString(file, user);
  ReadArchiveString(file, source);
  ReadArchiveString(file, text);
}

void EventEntry::Write(CFile* file) const {
  nx::tables::records::Write<std::uint16_t>(file, 0);
  for (const WORD field : {time.wYear, time.wMonth, time.wDayOfWeek, time.wDay, time.wHour, time.wMinute, time.wSecond,
                           time.wMilliseconds}) {
    nx::tables::records::Write<std::uint16_t>(file, field);
  }
  // For example, 01:00:00.250 gives 3600250.
  const DWORD milliseconds = ((time.wHour * 60u + time.wMinute) * 60u + time.wSecond) * 1000u + time.wMilliseconds;
  nx::tables::records::Write<std::uint32_t>(file, milliseconds);
  nx::tables::records::Write<std::uint32_t>(file, DayOfYear(time));
  nx::tables::records::Write<std::uint32_t>(file, level);
  WriteArchiveString(file, user);
  WriteArchiveString(file, source);
  WriteArchiveString(file, text);
}

// Records vary in length, so each one has to be read to find where the next begins. On failure
// `offsets` is empty and `*end` is left unchanged.
bool IndexEventImage(const BYTE* data, std::size_t size, std::vector<DWORD>& offsets, DWORD* end) {
  offsets.clear();
  if (data == nullptr || size < CEventLogFile::kHeaderBytes || size > 0xFFFFFFFFu) return false;
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    if (Read<std::uint32_t>(&file) != CEventLogFile::kMagic) return false;
    if (Read<std::uint32_t>(&file) != CEventLogFile::kVersion) return false;
    const DWORD count = Read<std::uint32_t>(&file);
    Read<std::uint32_t>(&file);
    // Bounds the count by the space available before reserving memory. The smallest record takes
    // 42 bytes, so 100 bytes after the header can hold at most 2.
    if (count > (size - CEventLogFile::kHeaderBytes) / kMinRecordBytes) return false;
    offsets.reserve(count);
    EventEntry entry;
    for (DWORD i = 0; i < count; ++i) {
      offsets.push_back(file.GetPosition());
      entry.Read(&file);
    }
    if (end != nullptr) *end = file.GetPosition();
  } catch (...) {
    offsets.clear();
    return false;
  }
  return true;
}

CEventLogFile::~CEventLogFile() { Close(); }

bool CEventLogFile::Open(const CString& path, std::vector<BYTE> image) {
  std::lock_guard lock(m_lock);
  m_path = path;
  m_image.SetLength(0);
  std::vector<DWORD> offsets;
  DWORD end = 0;
  if (IndexEventImage(image.data(), image.size(), offsets, &end)) {
    // Bytes after the last record are no part of the log: records are appended in their place.
    m_image.Write(image.data(), end);
    m_offsets = std::move(offsets);
  } else {
    StartFresh();
  }
  // A thread still owned from an earlier Open is kept. For a new one the flags are cleared first,
  // or the m_quit left by Close would end it at once.
  if (!m_thread.Owned()) {
    {
      std::lock_guard wake(m_wakeLock);
      m_quit = false;
      m_refresh = false;
    }
    m_thread.Start([this] { MaintenanceLoop(); }, THREAD_PRIORITY_LOWEST);
  }
  m_open = true;
  // Compares with >= because a loaded image may already be far above the threshold; Append grows
  // by one record at a time and can test for equality.
  if (m_offsets.size() >= m_limit + kTrimSlack) Wake();
  return true;
}

void CEventLogFile::Close() {
  {
    std::lock_guard lock(m_lock);
    // From here on Append and Reset refuse, and a trim that has not yet taken the lock returns
    // without doing anything.
    m_open = false;
  }
  if (m_thread.Owned()) {
    {
      std::lock_guard wake(m_wakeLock);
      m_quit = true;
    }
    m_wake.notify_all();
    // The thread takes the log's lock to trim: wait for it without holding that lock. A
    // thread that does not end in time is let go to end on its own.
    m_thread.JoinOrRetire(kCloseWaitMs);
  }
  std::lock_guard lock(m_lock);
  m_image.SetLength(0);
  m_offsets.clear();
}

// The caller must hold m_lock, as Open and Reset do.
void CEventLogFile::StartFresh() {
  m_image.SetLength(0);
  WriteHeader(m_image, 0);
  m_offsets.clear();
}

bool CEventLogFile::Append(const EventEntry& entry) {
  std::lock_guard lock(m_lock);
  if (!m_open) return false;
  // The old end becomes the new record's offset, and is the length the image is cut back to if
  // writing throws.
  const DWORD end = m_image.GetLength();
  try {
    m_image.Seek(static_cast<LONG>(end), CFile::begin);
    entry.Write(&m_image);
    m_offsets.push_back(end);
    WriteHeader(m_image, static_cast<DWORD>(m_offsets.size()));
  } catch (...) {
    m_image.SetLength(end);
    return false;
  }
  if (m_offsets.size() == m_limit + kTrimSlack) Wake();
  return true;
}

bool CEventLogFile::Reset() {
  std::lock_guard lock(m_lock);
  if (!m_open) return false;
  StartFresh();
  return true;
}

DWORD CEventLogFile::Count() {
  std::lock_guard lock(m_lock);
  return static_cast<DWORD>(m_offsets.size());
}

// Reading moves the position of the shared image, so it needs the lock just as writing does.
bool CEventLogFile::GetRecord(DWORD index, EventEntry& entry) {
  std::lock_guard lock(m_lock);
  if (index >= m_offsets.size()) return false;
  try {
    m_image.Seek(static_cast<LONG>(m_offsets[index]), CFile::begin);
    entry.Read(&m_image);
  } catch (...) {
    return false;
  }
  return true;
}

std::vector<BYTE> CEventLogFile::Image() {
  std::lock_guard lock(m_lock);
  std::vector<BYTE> bytes(m_image.GetLength());
  m_image.SeekToBegin();
  if (!bytes.empty()) m_image.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Lays the chosen records out as a table padded with spaces. GetRecord locks m_lock again while it
// is held here, so that mutex has to be recursive. One unreadable index fails the whole call
// before anything is written to `out`.
bool CEventLogFile::WriteSelectionAsText(const std::vector<DWORD>& indices, CFile& out) {
  std::lock_guard lock(m_lock);
  std::vector<std::vector<CString>> rows;
  rows.emplace_back();
  for (UINT id = kTextDate; id <= kTextLevel; ++id) rows.back().emplace_back(PlugInText(id).c_str());
  EventEntry entry;
  for (const DWORD index : indices) {
    if (!GetRecord(index, entry)) return false;
    rows.push_back(
        {EventDateText(entry.time), EventTimeText(entry.time), entry.source, entry.text, LevelText(entry.level)});
  }
  int widths[kColumns] = {};
  for (const auto& row : rows) {
    for (int column = 0; column < kColumns; ++column)
      widths[column] = std::max(widths[column], row[column].GetLength());
  }
  std::u16string text;
  for (const auto& row : rows) {
    for (int column = 0; column < kColumns; ++column) {
      text += static_cast<const WCHAR*>(row[column]);
      // Pads to the widest cell plus the gap: a 4-character cell in a column 11 wide gets 11 + 3 -
      // 4 = 10 spaces.
      text.append(static_cast<std::size_t>(widths[column] + kColumnGap - row[column].GetLength()), u' ');
    }
    text += u"\r\n";
  }
  // The terminating NUL is part of the output, since text.size() below counts it.
  text += u'\0';
  try {
    out.Write(text.data(), static_cast<UINT>(text.size() * sizeof(char16_t)));
  } catch (...) {
    return false;
  }
  return true;
}

void CEventLogFile::RunMaintenance() {
  std::lock_guard lock(m_lock);
  // Checked under the lock, because the log may have been closed or reset since the thread was
  // woken.
  if (!m_open || m_offsets.size() <= m_limit) return;
  const DWORD first = static_cast<DWORD>(m_offsets.size()) - m_limit;
  const DWORD from = m_offsets[first];
  std::vector<BYTE> kept(m_image.GetLength() - from);
  m_image.Seek(static_cast<LONG>(from), CFile::begin);
  if (!kept.empty()) m_image.Read(kept.data(), static_cast<UINT>(kept.size()));
  m_image.SetLength(0);
  WriteHeader(m_image, m_limit);
  if (!kept.empty()) m_image.Write(kept.data(), static_cast<UINT>(kept.size()));
  std::vector<DWORD> offsets(m_offsets.begin() + first, m_offsets.end());
  // Moves each offset to its new place behind the header: with `from` at 200 and a 16-byte header,
  // 260 becomes 76.
  for (DWORD& offset : offsets) offset = offset - from + kHeaderBytes;
  m_offsets = std::move(offsets);
}

// Called with m_lock held, so the lock order is m_lock, then m_wakeLock; taking m_lock while
// holding m_wakeLock could deadlock.
void CEventLogFile::Wake() {
  {
    std::lock_guard wake(m_wakeLock);
    m_refresh = true;
  }
  m_wake.notify_all();
}

void CEventLogFile::MaintenanceLoop() {
  for (;;) {
    {
      std::unique_lock wake(m_wakeLock);
      // The predicate catches a flag set before the wait began, and several wakes in a row merge
      // into one pass.
      m_wake.wait(wake, [this] { return m_quit || m_refresh; });
      if (m_quit) return;
      // Cleared before the trim, so a request arriving meanwhile causes another pass. The inner
      // block ends first, releasing m_wakeLock before RunMaintenance takes m_lock.
      m_refresh = false;
    }
    RunMaintenance();
  }
}

}  // namespace nx::tablogger
