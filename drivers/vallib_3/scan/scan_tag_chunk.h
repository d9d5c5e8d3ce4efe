// Storage of scan tag records: chunks of 1024 records allocated whole, so that adding a
// tag rarely allocates. Each chunk counts its used records and keeps the index of a free
// one.
#pragma once

#include <array>

#include "drivers/vallib_3/scan/scan_tag.h"

class CScanTagChunk {
 public:
  static constexpr int kRecords = 1024;

  CScanTagChunk();
  CScanTagChunk(const CScanTagChunk&) = delete;
  CScanTagChunk& operator=(const CScanTagChunk&) = delete;

  bool IsFull() const { return m_freeIndex < 0; }
  int GetUsedCount() const { return m_used; }
  // Takes the free record and moves the free index forward to the next free one; null when
  // the chunk is full.
  CScanTag* Take();
  CScanTag* At(int index) { return &m_records[index]; }
  // Resets the record to its initial state and gives its place back.
  void Release(CScanTag* record);

 private:
  std::array<CScanTag, kRecords> m_records;
  int m_used = 0;
  int m_freeIndex = 0;  // -1 when full
};
