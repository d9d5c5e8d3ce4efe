/*
 * Hands out records from a fixed array, with freeIndex_ naming the next one to give.
 */
#include "drivers/vallib_3/scan_tag_chunk.h"

CScanTagChunk::CScanTagChunk() {
  for (CScanTag& record : records_) record.chunk = this;
}

CScanTag* CScanTagChunk::Take() {
  if (IsFull()) return nullptr;
  CScanTag* record = &records_[freeIndex_];
  record->flags.slotUsed = true;
  ++used_;
  freeIndex_ = -1;
  if (used_ < kRecords) {
    // The next free record after this one, wrapping round the chunk.
    for (int step = 1; step < kRecords; ++step) {
      // After record 1023, step 1 gives 1024 % 1024 = 0.
      const int candidate = (static_cast<int>(record - records_.data()) + step) % kRecords;
      if (!records_[candidate].flags.slotUsed) {
        freeIndex_ = candidate;
        break;
      }
    }
  }
  return record;
}

void CScanTagChunk::Release(CScanTag* record) {
  *record = CScanTag();
  // The reset above also cleared this back pointer.
  record->chunk = this;
  --used_;
  // A chunk that wasn't full keeps its present free index.
  if (freeIndex_ < 0) freeIndex_ = static_cast<int>(record - records_.data());
}
