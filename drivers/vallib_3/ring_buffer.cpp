#include "drivers/vallib_3/ring_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

CRingBuffer::CRingBuffer(DWORD capacity) : capacity_(std::clamp(capacity, kMinCapacity, kMaxCapacity)) {
  buffer_ = new (std::nothrow) BYTE[capacity_];
  allocated_ = buffer_ != nullptr;
}

CRingBuffer::~CRingBuffer() { delete[] buffer_; }

DWORD CRingBuffer::GetCount() const { return write_ >= read_ ? write_ - read_ : write_ + capacity_ - read_; }

int CRingBuffer::Put(BYTE byte) {
  if (!allocated_ || GetCount() >= capacity_ - 1) return 0;
  buffer_[write_] = byte;
  write_ = (write_ + 1) % capacity_;
  return 1;
}

DWORD CRingBuffer::Get(BYTE* destination, DWORD count) {
  const DWORD held = GetCount();
  const DWORD wanted = count == 0 ? held : std::min(count, held);
  // Up to the end of the buffer first, then from its start.
  const DWORD first = std::min(wanted, capacity_ - read_);
  if (first != 0) std::memcpy(destination, buffer_ + read_, first);
  if (wanted > first) std::memcpy(destination + first, buffer_, wanted - first);
  read_ = (read_ + wanted) % capacity_;
  return wanted;
}

void CRingBuffer::Clear() {
  read_ = 0;
  write_ = 0;
}
