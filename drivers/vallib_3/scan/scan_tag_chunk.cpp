/*
 * Gives out and takes back places in a fixed record array: slotUsed marks a taken place, and
 * m_freeIndex names the next one to give.
 */
#include "drivers/vallib_3/scan/scan_tag_chunk.h"

CScanTagChunk::CScanTagChunk() {
  for (CScanTag& record : m_records) record.chunk = this;
}

CScanTag* CScanTagChunk::Take() {
  if (IsFull()) return nullptr;
  CScanTag* record = &m_records[m_freeIndex];
  record->flags.slotUsed = true;
  ++m_used;
  m_freeIndex = -1;
  if (m_used < kRecords) {
    // The next free record after this one, wrapping round the chunk.
    for (int step = 1; step < kRecords; ++step) {
      // From place 1023, step 1 wraps to place 0.
      const int candidate = (static_cast<int>(record - m_records.data()) + step) % kRecords;
      if (!m_records[candidate].flags.slotUsed) {
        m_freeIndex = candidate;
        break;
      }
    }
  }
  return record;
}

void CScanTagChunk::Release(CScanTag* record) {
  *record = CScanTag();
  // The assignment above wiped the back pointer along with slotUsed, so it is set again for the
  // next taker.
  record->chunk = this;
  --m_used;
  if (m_freeIndex < 0) m_freeIndex = static_cast<int>(record - m_records.data());
}
