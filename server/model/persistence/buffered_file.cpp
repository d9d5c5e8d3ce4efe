/*
 * Small reads and writes are served from one memory block, and CFile is reached only when that
 * block runs dry, fills up or has to be given up. Two counters carry the state between calls, and
 * their meaning depends on the mode flags that Open records, so the flags must be set before the
 * buffer is emptied. Seek, direct transfers and Close first bring the system file into line with
 * the counters. A replacement adds a second outcome to Close: commit, or abandon through Abort.
 */
#include "server/model/persistence/buffered_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>

namespace {

// A short buffered read: the file ends before the bytes asked for.
[[noreturn]] void ThrowTruncated() { throw -1; }

// The system-file move that takes a read-mode file from its logical position by `offset`,
// given the unread bytes the system file is ahead by.
LONG MoveFromLogical(LONG offset, UINT unread) {
  // Computed in 64 bits because mixing LONG and UINT would wrap: offset 100 with 300 unread must
  // give -200. Subtracting can only pass the lower limit, so only that one is clamped.
  const std::int64_t move = std::int64_t{offset} - unread;
  return static_cast<LONG>(std::max<std::int64_t>(move, std::numeric_limits<LONG>::min()));
}

}  // namespace

CBufferedFile::CBufferedFile() { AllocBuffer(); }

CBufferedFile::CBufferedFile(UINT hFile) : CFile(hFile) { AllocBuffer(); }

CBufferedFile::CBufferedFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
  AllocBuffer();
  Open(lpszFileName, nOpenFlags, nullptr);
}

CBufferedFile::~CBufferedFile() {
  if (m_hFile == hFileNull || !m_bCloseOnDelete) return;
  // Compared with the count at Open rather than with zero, so a file opened and finished by
  // cleanup code that itself runs during unwinding is still committed.
  if (IsReplacing() && std::uncaught_exceptions() > m_nUncaughtAtOpen) {
    Abort();  // the save this file belongs to is failing
    return;
  }
  try {
    Close();
  } catch (...) {
    // Nothing may leave a destructor; Close has released the handle already.
  }
}

void CBufferedFile::AllocBuffer() {
  m_pBuffer = std::make_unique<BYTE[]>(kBufferSize);
  m_nCount = 0;
  m_nPosition = 0;
}

void CBufferedFile::EmptyBuffer() {
  m_nPosition = 0;
  m_nCount = IsWriteMode() ? kBufferSize : 0;
}

void CBufferedFile::FlushBuffer() {
  // The counters are reset only after the write returns; if it throws, the bytes still count as
  // held.
  CFile::Write(m_pBuffer.get(), m_nPosition);
  m_nPosition = 0;
  m_nCount = kBufferSize;
}

void CBufferedFile::SettleBuffer() {
  if (IsWriteMode()) {
    if (m_nPosition > 0) FlushBuffer();
  } else if (m_nCount > 0) {
    // After a 10-byte read from a long file the system file stands at 16384 with 16374 bytes
    // unread; moving back by 16374 returns it to 10.
    CFile::Seek(-static_cast<LONG>(m_nCount), current);
  }
  EmptyBuffer();
}

BOOL CBufferedFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // CFile refuses a second file; it must do so before this file's buffer is touched.
  if (IsOpen()) return CFile::Open(lpszFileName, nOpenFlags, pError);
  m_nOpenFlags = nOpenFlags;
  m_bWriteFailed = false;
  m_nUncaughtAtOpen = std::uncaught_exceptions();
  EmptyBuffer();
  const bool replaces = (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) &&
                        (nOpenFlags & (modeWrite | modeReadWrite)) == modeWrite;
  return replaces ? OpenReplacement(lpszFileName, nOpenFlags, pError) : CFile::Open(lpszFileName, nOpenFlags, pError);
}

DWORD CBufferedFile::GetPosition() const {
  const DWORD system = CFile::GetPosition();
  return IsWriteMode() ? system + m_nPosition : system - m_nCount;
}

LONG CBufferedFile::Seek(LONG lOff, UINT nFrom) {
  if (IsWriteMode()) {
    try {
      // Held bytes belong at the old position, so they go out before the move. This also makes the
      // system position the logical one, which a seek from current relies on.
      if (m_nPosition > 0) FlushBuffer();
      return CFile::Seek(lOff, nFrom);
    } catch (...) {
      m_bWriteFailed = true;
      throw;
    }
  }
  if (nFrom == current && lOff > 0 && static_cast<UINT>(lOff) <= m_nCount) {
    // Inside the read-ahead: the system file stays where it is.
    m_nPosition += static_cast<UINT>(lOff);
    m_nCount -= static_cast<UINT>(lOff);
    return static_cast<LONG>(CFile::GetPosition() - m_nCount);
  }
  // Saved first, because EmptyBuffer zeroes the count that a relative move has to be corrected by.
  const UINT unread = m_nCount;
  EmptyBuffer();
  return nFrom == current ? CFile::Seek(MoveFromLogical(lOff, unread), current) : CFile::Seek(lOff, nFrom);
}

UINT CBufferedFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  auto* out = static_cast<BYTE*>(lpBuf);
  if (IsWriteMode()) {
    SettleBuffer();
    if (CFile::Read(out, nCount) < nCount) ThrowTruncated();
    return nCount;
  }
  return ReadBuffered(out, nCount);
}

UINT CBufferedFile::ReadBuffered(BYTE* out, UINT nCount) {
  BYTE* buffer = m_pBuffer.get();
  if (nCount <= m_nCount) {
    std::memcpy(out, buffer + m_nPosition, nCount);
    m_nPosition += nCount;
    m_nCount -= nCount;
    return nCount;
  }
  UINT delivered = m_nCount;
  std::memcpy(out, buffer + m_nPosition, delivered);
  m_nPosition += delivered;
  m_nCount = 0;
  const UINT rest = nCount - delivered;
  // With 100 bytes unread and 300 asked for, 200 remain: the buffer is refilled, 200 are taken and
  // up to 16184 stay for later. A remainder larger than the buffer is read straight into the
  // caller's memory.
  if (rest <= kBufferSize) {
    const UINT got = CFile::Read(buffer, kBufferSize);
    const UINT taken = std::min(rest, got);
    std::memcpy(out + delivered, buffer, taken);
    m_nPosition = taken;
    m_nCount = got - taken;
    delivered += taken;
  } else {
    delivered += CFile::Read(out + delivered, rest);
  }
  // The bytes that did arrive are already copied and consumed when this raises, so the position is
  // then at the end of the file.
  if (delivered < nCount) ThrowTruncated();
  return nCount;
}

void CBufferedFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  try {
    if (IsWriteMode()) {
      WriteBuffered(static_cast<const BYTE*>(lpBuf), nCount);
    } else {
      SettleBuffer();
      CFile::Write(lpBuf, nCount);
    }
  } catch (...) {
    m_bWriteFailed = true;
    throw;
  }
}

void CBufferedFile::WriteBuffered(const BYTE* in, UINT nCount) {
  // Held bytes go first to keep the file in order. With 16000 held, a write of 500 flushes and is
  // then buffered, while one of 20000 flushes and goes directly to the system file.
  if (m_nPosition > 0 && nCount > m_nCount) FlushBuffer();
  if (nCount > m_nCount) {
    CFile::Write(in, nCount);
    return;
  }
  // Bytes that exactly fill the buffer stay there until the next write, seek or close.
  std::memcpy(m_pBuffer.get() + m_nPosition, in, nCount);
  m_nPosition += nCount;
  m_nCount -= nCount;
}

void CBufferedFile::Close() {
  if (IsReplacing() && m_bWriteFailed) {
    Abort();
    return;
  }
  try {
    if (IsWriteMode() && m_nPosition > 0) FlushBuffer();
    if (IsReplacing()) {
      CommitReplacement();
    } else {
      CFile::Close();
    }
  } catch (...) {
    // Releases the handle and drops any staging file before the caller sees the error.
    Abort();
    throw;
  }
  EmptyBuffer();
}

void CBufferedFile::Abort() {
  CFile::Abort();
  m_replacement.Discard();
  EmptyBuffer();
}

void CBufferedFile::Delete() {
  if (m_strFileName.empty()) return;
  if (IsReplacing()) {
    Abort();
    return;
  }
  // Copied so that the removal does not depend on the member keeping its value through Close. If
  // Close throws, the file is not removed.
  const std::u16string name = m_strFileName;
  Close();
  Remove(name.c_str());
}

UINT CBufferedFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
  switch (nCommand) {
    case bufferCheck:
      return 1;
    case bufferRead: {
      // The counters stay empty after this, so the bytes handed out count as consumed and a later
      // Read continues behind them. The returned range holds only until the buffer is used again.
      SettleBuffer();
      const UINT got = CFile::Read(m_pBuffer.get(), std::min(nCount, kBufferSize));
      if (ppBufStart) *ppBufStart = m_pBuffer.get();
      if (ppBufMax) *ppBufMax = m_pBuffer.get() + got;
      return got;
    }
    default:
      return 0;
  }
}
