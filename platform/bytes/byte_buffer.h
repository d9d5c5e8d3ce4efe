// A growable byte buffer: data, capacity and size. It grows to exactly the size asked
// for and never shrinks. The server (legacy modem files, tag views) and the driver framework
// both use it.
#pragma once

#include "platform/win/types.h"

class CByteBuffer {
 public:
  CByteBuffer() = default;
  ~CByteBuffer();
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;

  // Makes room for `size` bytes and sets the size. When the capacity is smaller, a block
  // of exactly `size` bytes replaces the old one, which is copied over first when `keep`
  // is set. Returns the data, or null (with the buffer unchanged) when memory runs out.
  BYTE* SetSize(DWORD size, BOOL keep);

  BYTE* GetData() const { return m_data; }
  DWORD GetSize() const { return m_size; }
  DWORD GetCapacity() const { return m_capacity; }

 private:
  BYTE* m_data = nullptr;
  DWORD m_capacity = 0;
  DWORD m_size = 0;
};
