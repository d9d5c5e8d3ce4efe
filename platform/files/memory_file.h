// A file held in memory: clipboard and undo copies, backups of records, message buffers.
// It has no system handle (m_hFile is hFileNull), which is how the code above tells it from
// a file on disk. The buffer grows in steps of the grow size; a grow size of 0 fixes it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/files/file.h"

class CMemFile : public CFile {
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // Works on caller memory, which stays the caller's: see Attach.
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);

  // Works on caller memory instead of the current content, positioned at the start. With a
  // grow size of 0 the file is the nBufferSize bytes there and cannot grow past them; with a
  // grow size the memory is empty room, and growing past it moves the content into memory
  // of the file's own. The caller keeps the memory alive while the file uses it.
  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  // Hands over the content (GetLength bytes) and leaves the file empty, with the same grow size.
  std::vector<BYTE> Detach();

  DWORD GetPosition() const override;
  // A position past the end is allowed; a later write fills the gap with zeros.
  LONG Seek(LONG lOff, UINT nFrom) override;
  // Cuts or extends (with zeros) the content; a position past the new end moves to it.
  void SetLength(DWORD dwNewLen) override;
  DWORD GetLength() override;
  UINT Read(void* lpBuf, UINT nCount) override;
  // Grows the buffer as needed; a file that cannot grow raises diskFull.
  void Write(const void* lpBuf, UINT nCount) override;
  void Abort() override;
  void Flush() override;
  // Empties the file and lets go of the memory.
  void Close() override;

 private:
  // Makes room for at least `size` bytes, in steps of the grow size.
  void Reserve(std::size_t size);
  void Reset();

  UINT m_nGrowBytes;
  std::vector<BYTE> m_owned;   // the buffer when the file uses memory of its own
  BYTE* m_buffer = nullptr;    // m_owned.data() or the attached memory
  std::size_t m_capacity = 0;  // bytes at m_buffer
  std::size_t m_length = 0;
  std::size_t m_position = 0;
};
