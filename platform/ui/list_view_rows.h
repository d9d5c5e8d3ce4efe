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

  explicit ListViewRows(bool isVirtual) : virtual_(isVirtual) {}

  bool IsVirtual() const { return virtual_; }
  int Count() const { return virtual_ ? count_ : static_cast<int>(rows_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  // Kept rows only (not virtual): the row at a valid index.
  Row& At(int index) { return rows_[static_cast<std::size_t>(index)]; }
  const Row& At(int index) const { return rows_[static_cast<std::size_t>(index)]; }

  // Of a valid row; a virtual row has no data word and takes both from the parent.
  UINT State(int index) const;
  void SetState(int index, UINT state);
  LPARAM Data(int index) const { return virtual_ ? 0 : At(index).data; }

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
  bool virtual_;
  std::vector<Row> rows_;
  int count_ = 0;
  std::map<int, UINT> virtualStates_;  // only non-zero states
};

template <typename Before>
void ListViewRows::Sort(Before before) {
  if (virtual_) return;
  // Sorted apart from the list, so that nothing the compare function does reaches a
  // half-sorted list.
  std::vector<Row> sorted = rows_;
  std::stable_sort(sorted.begin(), sorted.end(), before);
  rows_ = std::move(sorted);
}

}  // namespace nx::ui
