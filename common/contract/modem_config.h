// The modem configuration of a channel: the line it uses and the device configuration bytes
// that the telephony layer returned for that line.
//
// Binary record (little-endian): reserved word (0), line ID (4), size n (4), n bytes.
#pragma once

#include <memory>

#include "platform/win/types.h"

class CFile;

class CModemConfig {
 public:
  static constexpr DWORD kNoLine = 0xFFFFFFFFu;

  CModemConfig() = default;
  // Raise the int -1 when the bytes cannot be allocated.
  CModemConfig(const CModemConfig& other);
  CModemConfig& operator=(const CModemConfig& other);
  ~CModemConfig() = default;

  // Replaces the configuration with a copy of `size` bytes; a buffer of the current size is
  // reused, size 0 keeps none. Returns 1. When the buffer cannot be allocated, or the bytes
  // are null while the size is not 0, the configuration becomes empty (no line, no bytes)
  // and the result is 0.
  int SetConfig(DWORD lineID, DWORD size, const BYTE* bytes);

  // Equal only with equal lines and equal, non-empty bytes.
  bool operator==(const CModemConfig& other) const;
  bool operator!=(const CModemConfig& other) const { return !(*this == other); }

  DWORD GetLineID() const { return m_lineID; }
  DWORD GetSize() const { return m_size; }
  const BYTE* GetVarString() const { return m_bytes.get(); }

  // Replaces the configuration with the record read from the file. Raises the int -1 on a
  // short read, on a size larger than the bytes left in the file, or when the bytes cannot
  // be allocated.
  void Load(CFile* file);
  void Save(CFile* file) const;

 private:
  void Clear();

  DWORD m_lineID = kNoLine;
  DWORD m_size = 0;
  std::unique_ptr<BYTE[]> m_bytes;
};
