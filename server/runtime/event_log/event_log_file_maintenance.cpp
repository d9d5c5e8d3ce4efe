// Trimming a store to its maximum, and moving it between disk and memory.
#include <cstdint>
#include <thread>

#include "common/tables/record_fields.h"
#include "platform/paths/paths.h"
#include "server/model/persistence/buffered_file.h"
#include "server/runtime/event_log/event_log_file.h"

namespace nx::eventlog {
namespace {

// Size in bytes of the buffer CopyContent uses for each read and write, so a large store is never
// held whole in that buffer.
constexpr UINT kCopyChunk = 65536;

// Copies the whole content of `from` to the start of `to`.
void CopyContent(CFile& from, CFile& to) {
  // A read of 0 bytes marks the end of `from`. `to` is overwritten from its start but not
  // shortened, so callers pass one that is empty, or old bytes would remain behind the copy.
  std::vector<BYTE> chunk(kCopyChunk);
  from.SeekToBegin();
  to.SeekToBegin();
  for (;;) {
    const UINT read = from.Read(chunk.data(), kCopyChunk);
    if (read == 0) break;
    to.Write(chunk.data(), read);
  }
}

}  // namespace

void CEventLogFile::RunMaintenance() {
  auto lock = Hold();
  // Without the lock, on a closed store, or at or below the maximum there is nothing to do. With
  // 1200 records and a maximum of 1000, excess is 200: records 0 to 199 drop out and 200 to 1199
  // stay.
  if (!lock || !m_open || m_count <= m_maximum) return;
  const DWORD excess = m_count - m_maximum;
  try {
    if (m_memoryOnly) {
      TrimMemory(excess);
    } else {
      TrimDisk(excess);
    }
  } catch (...) {
    // A file error ends the run; the store goes on as it is.
  }
}

void CEventLogFile::CopyRecords(DWORD first, DWORD count, CFile& out) {
  using nx::tables::records::Write;
  // The header is four 32-bit values, and its third is the count of records that follow, so
  // `count` must match what the loop writes.
  Write<std::uint32_t>(&out, kMagic);
  Write<std::uint32_t>(&out, kVersion);
  Write<std::uint32_t>(&out, count);
  Write<std::uint32_t>(&out, 0);
  CEventRecord record;
  for (DWORD copied = 0; copied < count; ++copied) {
    // One unreadable record gives up the whole copy. The exception ends in RunMaintenance, before
    // the trim has touched the store's own content.
    if (!ReadRecordAt(first + copied, record)) throw -1;
    record.Write(&out);
    if ((copied + 1) % kTrimYieldEvery == 0) std::this_thread::yield();
  }
}

void CEventLogFile::TrimDisk(DWORD excess) {
  const std::u16string_view path = static_cast<const WCHAR*>(m_path);
  const std::u16string_view stem = nx::paths::WithoutExtension(path);
  // The temporary file sits beside the log, "nexhost.log" giving "nexhost.tmp", so the later
  // rename stays within one folder.
  const CString temporary = CString(stem.data(), static_cast<int>(stem.size())) + u".tmp";
  {
    CBufferedFile trimmed;
    if (!trimmed.Open(temporary, CFile::modeCreate | CFile::modeWrite)) return;
    try {
      CopyRecords(excess, m_maximum, trimmed);
      trimmed.Close();
    } catch (...) {
      trimmed.Abort();
      throw;
    }
  }
  // The writer thread runs this: close the file only, the thread stays.
  m_disk.Abort();
  m_open = false;
  try {
    // The old file goes first because a rename does not replace an existing target. If removing it
    // fails, the rename is skipped and OpenLocked meets the old file at m_path.
    CFile::Remove(m_path);
    CFile::Rename(temporary, m_path);
  } catch (...) {
  }
  OpenLocked();
}

void CEventLogFile::TrimMemory(DWORD excess) {
  // The records are read from m_memory while they are copied, so they need a second memory file.
  // m_memory is emptied only once that copy is complete.
  CMemFile trimmed(kMemoryGrowBytes);
  CopyRecords(excess, m_maximum, trimmed);
  m_memory.SetLength(0);
  CopyContent(trimmed, m_memory);
  OpenLocked();
}

bool CEventLogFile::SwitchMedium(bool toMemory) {
  auto lock = Hold();
  if (!lock) return false;
  try {
    if (toMemory) {
      if (m_disk.m_hFile == CFile::hFileNull) return false;
      m_memory.SetLength(0);
      CopyContent(m_disk, m_memory);
      // The handle must be closed before the file can be removed. The file itself is deleted only
      // after the store has opened on its memory copy.
      m_disk.Abort();
      m_memoryOnly = true;
      if (!OpenLocked()) return false;
      CFile::Remove(m_path);
      m_textCopy.Remove();
    } else {
      m_memoryOnly = false;
      // modeCreate empties a file already at the path, which CopyContent relies on. The memory
      // copy is released only after the store has opened from disk.
      if (!m_disk.Open(m_path, CFile::modeReadWrite | CFile::shareDenyWrite | CFile::modeCreate)) return false;
      CopyContent(m_memory, m_disk);
      if (!OpenLocked()) return false;
      m_memory.SetLength(0);
    }
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace nx::eventlog
