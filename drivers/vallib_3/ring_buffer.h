// A byte ring of 16 to 16384 bytes (sizes outside are clamped). It holds at most one byte
// less than its capacity, so that a full ring and an empty one differ.
#pragma once

#include "platform/win/types.h"

class CRingBuffer {
 public:
  static constexpr DWORD kMinCapacity = 16;
  static constexpr DWORD kMaxCapacity = 16384;

  explicit CRingBuffer(DWORD capacity);
  ~CRingBuffer();
  CRingBuffer(const CRingBuffer&) = delete;
  CRingBuffer& operator=(const CRingBuffer&) = delete;

  // Bytes held.
  DWORD GetCount() const;
  // 1 when the byte was stored, 0 when the ring is full (or has no memory).
  int Put(BYTE byte);
  // Moves up to `count` bytes (all of them when `count` is 0) into `destination` in the
  // order they came; returns how many.
  DWORD Get(BYTE* destination, DWORD count);
  // Empties the ring.
  void Clear();

 private:
  bool m_allocated = false;
  BYTE* m_buffer = nullptr;
  DWORD m_write = 0;
  DWORD m_read = 0;
  DWORD m_capacity = 0;
};
