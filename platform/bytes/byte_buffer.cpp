/*
 * Manages one malloc block, replaced only when a larger size is asked for.
 */
#include "platform/bytes/byte_buffer.h"

#include <cstdlib>
#include <cstring>

CByteBuffer::~CByteBuffer() { std::free(m_data); }

BYTE* CByteBuffer::SetSize(DWORD size, BOOL keep) {
  if (m_capacity < size) {
    auto* grown = static_cast<BYTE*>(std::malloc(size));
    if (grown == nullptr) return nullptr;
    // Copies the whole capacity, not just the current size, so bytes beyond an earlier, smaller
    // SetSize survive growth.
    if (keep && m_data != nullptr) std::memcpy(grown, m_data, m_capacity);
    std::free(m_data);
    m_data = grown;
    m_capacity = size;
  }
  m_size = size;
  return m_data;
}
