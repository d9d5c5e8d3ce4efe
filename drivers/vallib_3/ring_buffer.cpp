/*
 * Bytes enter singly at the write index and leave in runs from the read index, both wrapping at
 * the capacity; equal indexes mean empty. Nothing here locks, so calls from several threads must
 * be serialized by the caller.
 */
#include "drivers/vallib_3/ring_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

CRingBuffer::CRingBuffer(DWORD capacity) : m_capacity(std::clamp(capacity, kMinCapacity, kMaxCapacity)) {
  // When the allocation fails, Put refuses every byte, so Get never copies from the null buffer.
  m_buffer = new (std::nothrow) BYTE[m_capacity];
  m_allocated = m_buffer != nullptr;
}

CRingBuffer::~CRingBuffer() { delete[] m_buffer; }

// With a capacity of 16, read at 14 and write at 3, the count is 3 + 16 - 14 = 5; Get then copies
// 2 bytes from the end and 3 from the start.
DWORD CRingBuffer::GetCount() const { return m_write >= m_read ? m_write - m_read : m_write + m_capacity - m_read; }

int CRingBuffer::Put(BYTE byte) {
  if (!m_allocated || GetCount() >= m_capacity - 1) return 0;
  m_buffer[m_write] = byte;
  m_write = (m_write + 1) % m_capacity;
  return 1;
}

DWORD CRingBuffer::Get(BYTE* destination, DWORD count) {
  const DWORD held = GetCount();
  const DWORD wanted = count == 0 ? held : std::min(count, held);
  // Up to the end of the buffer first, then from its start.
  const DWORD first = std::min(wanted, m_capacity - m_read);
  if (first != 0) std::memcpy(destination, m_buffer + m_read, first);
  if (wanted > first) std::memcpy(destination + first, m_buffer, wanted - first);
  m_read = (m_read + wanted) % m_capacity;
  return wanted;
}

void CRingBuffer::Clear() {
  m_read = 0;
  m_write = 0;
}
