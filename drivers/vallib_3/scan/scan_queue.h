// The queue of one scan rate: the records scheduled at that rate, in the order they were
// scheduled, with a cursor that walks through them once per period.
#pragma once

#include <cstddef>
#include <vector>

class CScanTag;

class CScanQueue {
 public:
  // Appends the record; false when the queue cannot grow.
  bool Append(CScanTag* record);
  // Takes the record out; the cursor keeps pointing at the record that followed it.
  void Remove(CScanTag* record);

  // The next record from the cursor on that `usable` accepts, moving the cursor past it;
  // null at the end of the queue.
  template <typename Predicate>
  CScanTag* TakeNext(Predicate usable) {
    while (m_cursor < m_records.size()) {
      CScanTag* record = m_records[m_cursor++];
      if (usable(*record)) return record;
    }
    return nullptr;
  }
  // The first record of the queue that `wanted` accepts, cursor untouched; null when none.
  template <typename Predicate>
  CScanTag* FindFirst(Predicate wanted) const {
    for (CScanTag* record : m_records) {
      if (wanted(*record)) return record;
    }
    return nullptr;
  }

  void RewindCursor() { m_cursor = 0; }
  std::size_t Count() const { return m_records.size(); }

 private:
  std::vector<CScanTag*> m_records;
  std::size_t m_cursor = 0;
};
