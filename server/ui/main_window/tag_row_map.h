// The rows of the tag view: one record index of the shown table per row. Sorting moves
// indices, never records: by the first column the rows are the table's own order (or its
// reverse); by any other column they are sorted by a comparison of the records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nx::ui::main_window {

class TagRowMap {
 public:
  // Compares the records at two indices (ascending; negative, zero or positive).
  using Compare = std::function<int(std::uint32_t a, std::uint32_t b)>;

  int GetCount() const { return static_cast<int>(m_rows.size()); }
  // The record index of a row; -1 outside the map.
  int RecordAt(int row) const;
  // The row that shows the record index; -1 when none does.
  int RowOf(std::uint32_t record) const;

  // Rows 0..count-1 in the order of the column.
  void Fill(std::uint32_t count, int column, bool descending, const Compare& compare);
  // Orders the present rows by the column.
  void Sort(int column, bool descending, const Compare& compare);
  // A row, appended (unsorted until the next Sort), for a record that the table inserted at
  // `record`; the records from there on moved down by one.
  void Insert(std::uint32_t record);
  // Removes the record's row; the records after it in the table move up by one.
  void Remove(std::uint32_t record);
  void Clear() { m_rows.clear(); }

 private:
  std::vector<std::uint32_t> m_rows;
};

}  // namespace nx::ui::main_window
