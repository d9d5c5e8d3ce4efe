/*
 * Keeps a file's content in a byte buffer with its own length and position. m_buffer points either
 * at caller memory or into m_owned, and reading and writing use it without caring which. Write and
 * SetLength call Reserve first, and that is where attached memory is exchanged for owned memory.
 */
#include "platform/files/memory_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

void CMemFile::Reset() {
  m_owned = {};
  m_buffer = nullptr;
  m_capacity = 0;
  m_length = 0;
  m_position = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  Reset();
  m_nGrowBytes = nGrowBytes;
  m_buffer = lpBuffer;
  m_capacity = lpBuffer ? nBufferSize : 0;
  // With 100 bytes attached, a grow size of 0 gives length 100, while a grow size of 64 gives
  // length 0 with room for 100.
  m_length = nGrowBytes == 0 ? m_capacity : 0;
}

std::vector<BYTE> CMemFile::Detach() {
  std::vector<BYTE> content;
  // Owned memory is moved out without copying; attached memory is copied, since it belongs to the
  // caller.
  if (m_buffer == m_owned.data()) {
    content = std::move(m_owned);
    content.resize(m_length);
  } else {
    content.assign(m_buffer, m_buffer + m_length);
  }
  Reset();
  return content;
}

void CMemFile::Reserve(std::size_t size) {
  if (size <= m_capacity) return;
  if (m_nGrowBytes == 0) CFileException::ThrowOsError(ERROR_DISK_FULL);
  // Rounds up to whole steps: from capacity 0 with steps of 1024, a size of 1500 gives 2 steps and
  // 2048 bytes.
  const std::size_t steps = (size - m_capacity + m_nGrowBytes - 1) / m_nGrowBytes;
  std::vector<BYTE> grown(m_capacity + steps * m_nGrowBytes);
  if (m_length != 0) std::memcpy(grown.data(), m_buffer, m_length);
  // The old content is copied before this line, because m_buffer may point into the vector being
  // replaced.
  m_owned = std::move(grown);
  m_buffer = m_owned.data();
  m_capacity = m_owned.size();
}

DWORD CMemFile::GetPosition() const { return static_cast<DWORD>(m_position); }

LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
  std::int64_t base = 0;
  switch (nFrom) {
    case begin:
      base = 0;
      break;
    case current:
      base = static_cast<std::int64_t>(m_position);
      break;
    case end:
      base = static_cast<std::int64_t>(m_length);
      break;
    default:
      CFileException::ThrowOsError(ERROR_INVALID_PARAMETER);
  }
  // The sum is formed in 64 bits so that a negative result is seen before the conversion to an
  // unsigned position.
  const std::int64_t target = base + lOff;
  if (target < 0) CFileException::ThrowOsError(ERROR_NEGATIVE_SEEK);
  m_position = static_cast<std::size_t>(target);
  return static_cast<LONG>(target);
}

void CMemFile::SetLength(DWORD dwNewLen) {
  Reserve(dwNewLen);
  // Shrinking leaves old bytes in the buffer, so they must be cleared when the length grows over
  // them again.
  if (dwNewLen > m_length) std::memset(m_buffer + m_length, 0, dwNewLen - m_length);
  m_length = dwNewLen;
  m_position = std::min(m_position, m_length);
}

DWORD CMemFile::GetLength() { return static_cast<DWORD>(m_length); }

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // The position may lie past the end, and the subtraction below would then wrap around.
  if (m_position >= m_length || nCount == 0) return 0;
  const std::size_t n = std::min<std::size_t>(nCount, m_length - m_position);
  std::memcpy(lpBuf, m_buffer + m_position, n);
  m_position += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  const std::size_t end = m_position + nCount;
  Reserve(end);
  // With length 10 and position 15, bytes 10 to 14 are zeroed before the new data goes in at 15.
  if (m_position > m_length) std::memset(m_buffer + m_length, 0, m_position - m_length);
  std::memcpy(m_buffer + m_position, lpBuf, nCount);
  m_position = end;
  m_length = std::max(m_length, end);
}

void CMemFile::Abort() { Close(); }

void CMemFile::Flush() {}

void CMemFile::Close() { Reset(); }
