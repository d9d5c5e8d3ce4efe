#include "server/runtime/event_log/event_log_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/tables/record_fields.h"
#include "server/model/persistence/buffered_file.h"

namespace nx::eventlog {
namespace {

constexpr UINT kDiskOpenFlags = CFile::modeReadWrite | CFile::shareDenyWrite;
// How many names beside the log are tried for a file that is not an event log.
constexpr int kSetAsideNames = 100;

// Reads through a buffer on the disk file's handle, or directly from the memory image.
template <typename Read>
void ReadMedium(CFile& medium, DWORD offset, Read read) {
  if (medium.m_hFile == CFile::hFileNull) {
    medium.Seek(static_cast<LONG>(offset), CFile::begin);
    read(medium);
    return;
  }
  CBufferedFile reader(medium.m_hFile);
  reader.Seek(static_cast<LONG>(offset), CFile::begin);
  read(static_cast<CFile&>(reader));
}

bool FileExists(const CString& path) {
  CFile probe;
  return probe.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

}  // namespace

bool IsEventLogFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
  try {
    using nx::tables::records::Read;
    const auto magic = Read<std::uint32_t>(&file);
    const auto version = Read<std::uint32_t>(&file);
    return magic == CEventLogFile::kMagic && version != CEventLogFile::kRefusedVersion;
  } catch (...) {
    return false;
  }
}

CEventLogFile::CEventLogFile() = default;

CEventLogFile::~CEventLogFile() {
  Close();
  // The writer ends within one of its short lock tries after the exit signal; its routine
  // uses this object, so the object waits for it whatever Close found.
  while (m_writer && !m_writer->Join(kCloseWaitMs)) {
  }
}

std::unique_lock<EventLogMutex> CEventLogFile::Hold() {
  std::unique_lock lock(m_lock, std::defer_lock);
  (void)lock.try_lock_for(kLockWait);
  return lock;
}

void CEventLogFile::SetMedium(const CString& path, bool memoryOnly, int cacheSize) {
  auto lock = Hold();
  if (!lock) return;
  m_path = path;
  m_memoryOnly = memoryOnly;
  SetCacheSize(cacheSize);
}

void CEventLogFile::SetCacheSize(int records) {
  auto lock = Hold();
  if (!lock) return;
  const std::size_t size = m_memoryOnly || records < 0 ? 0 : static_cast<std::size_t>(records);
  if (size != m_cache.size()) {
    m_cache.clear();
    m_cache.shrink_to_fit();
    m_cache.resize(size);
  }
  ResetCacheWindow();
}

void CEventLogFile::SetMaxEvents(DWORD maximum, bool wake) {
  auto lock = Hold();
  if (!lock) return;
  m_maximum = maximum;
  if (wake && m_count > m_maximum) WakeWriter();
}

void CEventLogFile::SetTextCopy(const CString& path) {
  auto lock = Hold();
  if (lock) m_textCopy.SetPath(path);
}

void CEventLogFile::RewriteTextCopy() {
  if (m_memoryOnly) return;
  m_textCopy.Rewrite(m_count, [this](DWORD index, CEventRecord& record) { return ReadRecordAt(index, record); });
}

bool CEventLogFile::Open() {
  auto lock = Hold();
  return lock && OpenLocked();
}

bool CEventLogFile::OpenLocked() {
  m_setAsidePath.Empty();
  if (!m_memoryOnly && m_disk.m_hFile == CFile::hFileNull &&
      !m_disk.Open(m_path, kDiskOpenFlags | CFile::modeCreate | CFile::modeNoTruncate)) {
    return false;
  }
  m_offsets.clear();
  ResetCacheWindow();
  m_count = 0;
  try {
    if (Medium().GetLength() == 0) {
      WriteHeader();
    } else if (!IndexRecords()) {
      m_offsets.clear();
      m_count = 0;
      if (m_memoryOnly) {
        m_memory.SetLength(0);
        WriteHeader();
      } else if (!ReplaceUnusableFile()) {
        return false;
      }
    }
  } catch (...) {
    return false;
  }
  m_open = true;
  RewriteTextCopy();
  if (m_count >= m_maximum + kTrimSlack) WakeWriter();
  return true;
}

bool CEventLogFile::IndexRecords() {
  const DWORD length = Medium().GetLength();
  if (length < kHeaderBytes) return false;
  bool usable = false;
  try {
    ReadMedium(Medium(), 0, [&](CFile& reader) {
      using nx::tables::records::Read;
      const auto magic = Read<std::uint32_t>(&reader);
      const auto version = Read<std::uint32_t>(&reader);
      const auto count = Read<std::uint32_t>(&reader);
      Read<std::uint32_t>(&reader);  // reserved
      if (magic != kMagic || version == kRefusedVersion) return;
      if (count > (length - kHeaderBytes) / CEventRecord::kMinStoredBytes) return;
      m_offsets.reserve(count);
      CEventRecord record;
      for (DWORD index = 0; index < count; ++index) {
        m_offsets.push_back(reader.GetPosition());
        record.Read(&reader);
      }
      m_count = count;
      usable = true;
    });
  } catch (...) {
    return false;
  }
  return usable;
}

bool CEventLogFile::ReplaceUnusableFile() {
  m_disk.Abort();
  for (int attempt = 0; attempt < kSetAsideNames && m_setAsidePath.IsEmpty(); ++attempt) {
    CString candidate = m_path + u".bad";
    if (attempt > 0) candidate.AppendFormat(u"%d", attempt);
    try {
      CFile::Rename(m_path, candidate);
      m_setAsidePath = candidate;
    } catch (...) {
      if (!FileExists(candidate)) break;  // the rename itself fails, not the name
    }
  }
  if (m_setAsidePath.IsEmpty()) return false;
  if (!m_disk.Open(m_path, kDiskOpenFlags | CFile::modeCreate | CFile::modeNoTruncate)) return false;
  WriteHeader();
  return true;
}

void CEventLogFile::WriteHeader() {
  CMemFile header(kHeaderBytes);
  using nx::tables::records::Write;
  Write<std::uint32_t>(&header, kMagic);
  Write<std::uint32_t>(&header, kVersion);
  Write<std::uint32_t>(&header, m_count);
  Write<std::uint32_t>(&header, 0);
  const auto bytes = header.Detach();
  Medium().SeekToBegin();
  Medium().Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CEventLogFile::ResetCacheWindow() {
  m_cacheFirst = -1;
  m_cacheEnd = -1;
}

void CEventLogFile::Close() {
  auto lock = Hold();
  if (lock) CloseLocked();
}

void CEventLogFile::CloseLocked() {
  {
    std::lock_guard wake(m_wakeLock);
    m_exitSignalled = true;
  }
  m_wake.notify_all();
  if (m_writer && m_writer->Join(kCloseWaitMs)) m_writer.reset();
  m_disk.Abort();
  m_textCopy.Close();
  m_offsets.clear();
  m_open = false;
}

void CEventLogFile::CloseAndRemove() {
  auto lock = Hold();
  if (!lock) return;
  CloseLocked();
  try {
    CFile::Remove(m_path);
  } catch (...) {
  }
  m_textCopy.Remove();
}

bool CEventLogFile::Clear() {
  auto lock = Hold();
  return lock && ClearLocked();
}

bool CEventLogFile::ClearLocked() {
  try {
    if (m_memoryOnly) {
      m_memory.SetLength(0);
    } else {
      m_disk.Abort();
      if (!m_disk.Open(m_path, kDiskOpenFlags | CFile::modeCreate)) return false;
    }
    ResetCacheWindow();
    m_count = 0;
    m_offsets.clear();
    WriteHeader();
  } catch (...) {
    return false;
  }
  RewriteTextCopy();
  return true;
}

bool CEventLogFile::Append(const CEventRecord& record) {
  auto lock = Hold();
  if (!lock || !m_open) return false;
  CFile& medium = Medium();
  DWORD offset = 0;
  const long cacheEndBefore = m_cacheEnd;
  bool indexed = false;
  bool counted = false;
  try {
    CMemFile bytes;
    record.Write(&bytes);
    const auto stored = bytes.Detach();
    offset = medium.SeekToEnd();
    m_offsets.push_back(offset);
    indexed = true;
    const long held = m_cacheEnd - m_cacheFirst;
    if (m_cacheEnd == static_cast<long>(m_count) && held < static_cast<long>(m_cache.size())) {
      m_cache[static_cast<std::size_t>(held)] = record;
      ++m_cacheEnd;
    }
    ++m_count;
    counted = true;
    medium.Write(stored.data(), static_cast<UINT>(stored.size()));
    WriteHeader();
  } catch (...) {
    // Leave the store as it was before this record.
    m_cacheEnd = cacheEndBefore;
    if (counted) --m_count;
    if (indexed) {
      m_offsets.pop_back();
      try {
        medium.SetLength(offset);
        WriteHeader();
      } catch (...) {
      }
    }
    return false;
  }
  if (!m_memoryOnly) m_textCopy.Append(record);
  if (m_count > m_maximum && m_count == m_maximum + kTrimSlack) WakeWriter();
  return true;
}

bool CEventLogFile::GetRecord(DWORD index, CEventRecord& record, bool bypassCache, bool hideExcess) {
  auto lock = Hold();
  if (!lock) return false;
  if (hideExcess && m_count > m_maximum) index += m_count - m_maximum;
  if (index >= m_count || index >= m_offsets.size()) return false;
  if (!m_cache.empty() && !bypassCache) return ReadCached(index, record);
  return ReadRecordAt(index, record);
}

bool CEventLogFile::ReadRecordAt(DWORD index, CEventRecord& record) {
  try {
    ReadMedium(Medium(), m_offsets[index], [&](CFile& reader) { record.Read(&reader); });
  } catch (...) {
    return false;
  }
  return true;
}

bool CEventLogFile::ReadCached(DWORD index, CEventRecord& record) {
  const long wanted = static_cast<long>(index);
  if (wanted >= m_cacheFirst && wanted < m_cacheEnd) {
    record = m_cache[static_cast<std::size_t>(wanted - m_cacheFirst)];
    return true;
  }
  const long capacity = static_cast<long>(m_cache.size());
  const long count = static_cast<long>(m_count);
  const long first = count <= capacity || wanted < capacity / 2 ? 0 : wanted - capacity / 2;
  const long end = std::min(first + capacity, count);
  ResetCacheWindow();
  try {
    ReadMedium(Medium(), m_offsets[static_cast<std::size_t>(first)], [&](CFile& reader) {
      for (long at = first; at < end; ++at) m_cache[static_cast<std::size_t>(at - first)].Read(&reader);
    });
  } catch (...) {
    return false;
  }
  m_cacheFirst = first;
  m_cacheEnd = end;
  record = m_cache[static_cast<std::size_t>(wanted - first)];
  return true;
}

DWORD CEventLogFile::VisibleCount() {
  auto lock = Hold();
  return lock ? std::min(m_count, m_maximum) : 0;
}

DWORD CEventLogFile::RawCount() {
  auto lock = Hold();
  return lock ? m_count : 0;
}

void CEventLogFile::WakeWriter() {
  if (!m_open) return;
  if (!m_writer) {
    // Started on the first trim of an opening, so that a store that never grows past its
    // maximum costs no thread.
    {
      std::lock_guard wake(m_wakeLock);
      m_exitSignalled = false;
      m_maintenanceSignalled = false;
    }
    m_writer = nx::sync::ThreadObject::Start(
        [this] {
          WriterLoop();
          return DWORD{0};
        },
        false);
    if (m_writer) m_writer->SetPriority(THREAD_PRIORITY_LOWEST);
  }
  {
    std::lock_guard wake(m_wakeLock);
    m_maintenanceSignalled = true;
  }
  m_wake.notify_all();
}

void CEventLogFile::WriterLoop() {
  using namespace std::chrono_literals;
  for (;;) {
    {
      std::unique_lock wake(m_wakeLock);
      m_wake.wait(wake, [this] { return m_exitSignalled || m_maintenanceSignalled; });
      if (m_exitSignalled) {
        m_exitSignalled = false;
        return;
      }
      m_maintenanceSignalled = false;
    }
    // Close holds the store's lock while it waits for this thread: take the lock in
    // short tries, so that a close ends the wait.
    std::unique_lock lock(m_lock, std::defer_lock);
    while (!lock.try_lock_for(20ms)) {
      std::lock_guard wake(m_wakeLock);
      if (m_exitSignalled) {
        m_exitSignalled = false;
        return;
      }
    }
    RunMaintenance();
  }
}

}  // namespace nx::eventlog
