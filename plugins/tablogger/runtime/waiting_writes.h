// The writes a log group has taken and not yet written, oldest first: each write the rows one
// trigger asked for, kept whole. A batch takes whole writes from the front until it holds the
// group's batch limit of rows (a write of more rows is a batch of its own); a batch that could
// not be written goes back to the front. While the group's connection is down the writes are
// kept within the same limit: the oldest go first, the newest write always stays.
// Not locked: the group guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "plugins/tablogger/runtime/log_row.h"

namespace nx::tablogger {

class CLogItem;

// A change a write took in: the item's count of logged changes it set, and the count before,
// given back when the write's row is not written.
struct ChangeMark {
  CLogItem* item;
  uint64_t taken;
  uint64_t before;
};

struct WaitingRow {
  LogRow row;
  std::vector<ChangeMark> marks;
};

// One write as it waits: its rows and, for a change write, the group's count of logged changes
// it set and the count before.
struct WaitingWrite {
  std::vector<WaitingRow> rows;
  std::optional<std::pair<uint64_t, uint64_t>> groupMark;
};

class WaitingWrites {
 public:
  explicit WaitingWrites(size_t batchRows) : m_batchRows(batchRows) {}

  void Push(WaitingWrite write);
  // Whole writes from the front until the batch holds the batch limit of rows.
  std::vector<WaitingWrite> TakeBatch();
  // A batch taken before, back at the front in its order.
  void PutBack(std::vector<WaitingWrite> batch);
  // Drops the oldest writes until no more than the batch limit of rows wait, keeping the
  // newest write whatever its size; the writes dropped, oldest first.
  std::vector<WaitingWrite> Trim();
  std::vector<WaitingWrite> TakeAll();

  bool Empty() const { return m_writes.empty(); }
  size_t Rows() const { return m_rows; }
  // A batch's worth of rows waits.
  bool Full() const { return m_rows >= m_batchRows; }
  size_t BatchRows() const { return m_batchRows; }

 private:
  const size_t m_batchRows;
  std::deque<WaitingWrite> m_writes;
  size_t m_rows = 0;
};

// The rows of the writes, counted.
size_t RowCount(const std::vector<WaitingWrite>& writes);

}  // namespace nx::tablogger
