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
  explicit MemoryOf(Bytes bytes) : bytes_(std::move(bytes)) {
    file_.Attach(bytes_.data(), static_cast<UINT>(bytes_.size()));
  }
  CFile* operator->() { return &file_; }
  operator CFile*() { return &file_; }

 private:
  Bytes bytes_;
  CMemFile file_;
};
