// The rows of a list view: either kept here (texts per sub-item, image, data word, state)
// or, in a virtual list (LVS_OWNERDATA), only counted, with the parent supplying every text
// and image on demand and only the states of rows that have any kept here, so that a list of
// any length costs what its selected and focused rows cost. Internal to the list view.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace nx::ui {

class ListViewRows {
 public:
  struct Cell {
    std::u16string text;
    bool callback = false;
  };
  struct Row {
    std::vector<Cell> cells;  // by sub-item
    int image = 0;
    LPARAM data = 0;
    UINT state = 0;
  };

  explicit ListViewRows(bool isVirtual) : m_virtual(isVirtual) {}

  bool IsVirtual() const { return m_virtual; }
  int Count() const { return m_virtual ? m_count : static_cast<int>(m_rows.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  // Kept rows only (not virtual): the row at a valid index.
  Row& At(int index) { return m_rows[static_cast<std::size_t>(index)]; }
  const Row& At(int index) const { return m_rows[static_cast<std::size_t>(index)]; }

  // Of a valid row; a virtual row has no data word and takes both from the parent.
  UINT State(int index) const;
  void SetState(int index, UINT state);
  LPARAM Data(int index) const { return m_virtual ? 0 : At(index).data; }

  // Kept rows: inserts before `index` (clamped to the end) and returns where it went.
  int Insert(int index, Row row);
  void Erase(int index);
  void Clear();
  // Virtual rows: the count; states of rows past it are dropped.
  void SetCount(int count);
  // Kept rows: orders them (stable) by `before`.
  template <typename Before>
  void Sort(Before before);

  // The rows after `start` whose states hold every bit of `bits` (0: any row), in order;
  // -1 when there is none.
  int Next(int start, UINT bits) const;
  // The rows whose states have any bit of `bits`.
  std::vector<int> With(UINT bits) const;

 private:
  bool m_virtual;
  std::vector<Row> m_rows;
  int m_count = 0;
  std::map<int, UINT> m_virtualStates;  // only non-zero states
};

template <typename Before>
void ListViewRows::Sort(Before before) {
  if (m_virtual) return;
  // Sorted apart from the list, so that nothing the compare function does reaches a
  // half-sorted list.
  std::vector<Row> sorted = m_rows;
  std::stable_sort(sorted.begin(), sorted.end(), before);
  m_rows = std::move(sorted);
}

}  // namespace nx::ui
