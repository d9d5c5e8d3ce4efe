/*
 * Edits the record list of one scan rate while keeping its walk cursor in step.
 */
#include "drivers/vallib_3/scan/scan_queue.h"

#include <algorithm>
#include <new>

bool CScanQueue::Append(CScanTag* record) {
  try {
    m_records.push_back(record);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CScanQueue::Remove(CScanTag* record) {
  auto found = std::find(m_records.begin(), m_records.end(), record);
  if (found == m_records.end()) return;
  const auto index = static_cast<std::size_t>(found - m_records.begin());
  m_records.erase(found);
  // With the cursor at 3, removing index 1 shifts the next record down to 2; without this step it
  // would be skipped.
  if (index < m_cursor) --m_cursor;
}
