/*
 * Keeps records in service order; the cursor marks a position in that list.
 */
#include "drivers/vallib_3/scan_queue.h"

#include <algorithm>
#include <new>

bool CScanQueue::Append(CScanTag* record) {
  try {
    records_.push_back(record);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CScanQueue::Remove(CScanTag* record) {
  auto found = std::find(records_.begin(), records_.end(), record);
  if (found == records_.end()) return;
  const auto index = static_cast<std::size_t>(found - records_.begin());
  records_.erase(found);
  // Removing index 1 with the cursor at 3 shifts its record to 2; an unchanged cursor would skip
  // it.
  if (index < cursor_) --cursor_;
}
