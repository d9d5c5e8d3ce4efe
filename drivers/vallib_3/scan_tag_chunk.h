// Storage of scan tag records: chunks of 1024 records allocated whole, so that adding a
// tag rarely allocates. Each chunk counts its used records and keeps the index of a free
// one.
#pragma once

#include <array>

#include "drivers/vallib_3/scan_tag.h"

class CScanTagChunk {
 public:
  static constexpr int kRecords = 1024;

  CScanTagChunk();
  CScanTagChunk(const CScanTagChunk&) = delete;
  CScanTagChunk& operator=(const CScanTagChunk&) = delete;

  bool IsFull() const { return freeIndex_ < 0; }
  int GetUsedCount() const { return used_; }
  // Takes the free record and moves the free index forward to the next free one; null when
  // the chunk is full.
  CScanTag* Take();
  CScanTag* At(int index) { return &records_[index]; }
  // Resets the record to its initial state and gives its place back.
  void Release(CScanTag* record);

 private:
  std::array<CScanTag, kRecords> records_;
  int used_ = 0;
  int freeIndex_ = 0;  // -1 when full
};
