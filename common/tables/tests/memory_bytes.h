// Moving bytes in and out of memory files, and writing expected bytes as hex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/memory_file.h"
#include "tests/support/hex.h"

using Bytes = std::vector<BYTE>;

// "00 0A ff" -> {0x00, 0x0A, 0xFF}.
using nx::test::Hex;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs `save` on an empty memory file and returns what it wrote.
template <typename Save>
Bytes Written(Save save) {
  CMemFile file;
  save(&file);
  return file.Detach();
}

// A memory file over a copy of the bytes, positioned at the start.
class MemoryOf {
 public:
  explicit MemoryOf(Bytes bytes) : m_bytes(std::move(bytes)) {
    m_file.Attach(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
  }
  CFile* operator->() { return &m_file; }
  operator CFile*() { return &m_file; }

 private:
  Bytes m_bytes;
  CMemFile m_file;
};
