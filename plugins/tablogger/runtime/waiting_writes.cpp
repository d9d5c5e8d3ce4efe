/*
 * Queues whole writes and keeps a running row total beside them. Each method that adds or removes
 * writes adjusts that total in the same step, because the fullness check and the trimming rely on
 * it.
 */
#include "plugins/tablogger/runtime/waiting_writes.h"

#include <iterator>

namespace nx::tablogger {

size_t RowCount(const std::vector<WaitingWrite>& writes) {
  size_t rows = 0;
  for (const WaitingWrite& write : writes) rows += write.rows.size();
  return rows;
}

void WaitingWrites::Push(WaitingWrite write) {
  m_rows += write.rows.size();
  m_writes.push_back(std::move(write));
}

std::vector<WaitingWrite> WaitingWrites::TakeBatch() {
  std::vector<WaitingWrite> batch;
  // With a limit of 10 and writes of 4, 5 and 3 rows, the batch takes all three and holds 12. Rows
  // are counted before the move empties the write.
  for (size_t rows = 0; !m_writes.empty() && rows < m_batchRows; m_writes.pop_front()) {
    rows += m_writes.front().rows.size();
    m_rows -= m_writes.front().rows.size();
    batch.push_back(std::move(m_writes.front()));
  }
  return batch;
}

void WaitingWrites::PutBack(std::vector<WaitingWrite> batch) {
  // Counted before the writes are moved out of the batch.
  m_rows += RowCount(batch);
  m_writes.insert(m_writes.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
}

std::vector<WaitingWrite> WaitingWrites::Trim() {
  std::vector<WaitingWrite> dropped;
  // With a limit of 10 and writes of 6, 3 and 4 rows, dropping the first leaves 7.
  while (m_rows > m_batchRows && m_writes.size() > 1) {
    m_rows -= m_writes.front().rows.size();
    dropped.push_back(std::move(m_writes.front()));
    m_writes.pop_front();
  }
  return dropped;
}

std::vector<WaitingWrite> WaitingWrites::TakeAll() {
  std::vector<WaitingWrite> all(std::make_move_iterator(m_writes.begin()), std::make_move_iterator(m_writes.end()));
  m_writes.clear();
  m_rows = 0;
  return all;
}

}  // namespace nx::tablogger
