#include "server/ui/main_window/tag_row_map.h"

#include <algorithm>
#include <numeric>

namespace nx::ui::main_window {

int TagRowMap::RecordAt(int row) const {
  return row >= 0 && row < GetCount() ? static_cast<int>(m_rows[static_cast<std::size_t>(row)]) : -1;
}

int TagRowMap::RowOf(std::uint32_t record) const {
  const auto found = std::find(m_rows.begin(), m_rows.end(), record);
  return found != m_rows.end() ? static_cast<int>(found - m_rows.begin()) : -1;
}

void TagRowMap::Fill(std::uint32_t count, int column, bool descending, const Compare& compare) {
  m_rows.resize(count);
  std::iota(m_rows.begin(), m_rows.end(), 0u);
  Sort(column, descending, compare);
}

void TagRowMap::Sort(int column, bool descending, const Compare& compare) {
  if (column == 0) {
    // The table keeps its records in name order: its own order is the sorted one.
    std::iota(m_rows.begin(), m_rows.end(), 0u);
    if (descending) std::reverse(m_rows.begin(), m_rows.end());
    return;
  }
  std::sort(m_rows.begin(), m_rows.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int order = compare(a, b);
    return descending ? order > 0 : order < 0;
  });
}

void TagRowMap::Insert(std::uint32_t record) {
  for (std::uint32_t& row : m_rows) {
    if (row >= record) ++row;
  }
  m_rows.push_back(record);
}

void TagRowMap::Remove(std::uint32_t record) {
  std::erase(m_rows, record);
  for (std::uint32_t& row : m_rows) {
    if (row > record) --row;
  }
}

}  // namespace nx::ui::main_window
