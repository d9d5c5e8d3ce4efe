#include "platform/ui/list_view_rows.h"

#include <algorithm>

namespace nx::ui {

UINT ListViewRows::State(int index) const {
  if (!virtual_) return At(index).state;
  auto found = virtualStates_.find(index);
  return found == virtualStates_.end() ? 0 : found->second;
}

void ListViewRows::SetState(int index, UINT state) {
  if (!virtual_) {
    At(index).state = state;
  } else if (state == 0) {
    virtualStates_.erase(index);
  } else {
    virtualStates_[index] = state;
  }
}

int ListViewRows::Insert(int index, Row row) {
  index = std::clamp(index, 0, Count());
  rows_.insert(rows_.begin() + index, std::move(row));
  return index;
}

void ListViewRows::Erase(int index) {
  if (!virtual_ && Valid(index)) rows_.erase(rows_.begin() + index);
}

void ListViewRows::Clear() {
  rows_.clear();
  count_ = 0;
  virtualStates_.clear();
}

void ListViewRows::SetCount(int count) {
  count_ = std::max(count, 0);
  virtualStates_.erase(virtualStates_.lower_bound(count_), virtualStates_.end());
}

int ListViewRows::Next(int start, UINT bits) const {
  const int first = std::max(start + 1, 0);
  if (!virtual_ || bits == 0) {
    for (int index = first; index < Count(); ++index) {
      if ((State(index) & bits) == bits) return index;
    }
    return -1;
  }
  for (auto at = virtualStates_.lower_bound(first); at != virtualStates_.end(); ++at) {
    if ((at->second & bits) == bits) return at->first;
  }
  return -1;
}

std::vector<int> ListViewRows::With(UINT bits) const {
  std::vector<int> found;
  if (virtual_) {
    for (const auto& [index, state] : virtualStates_) {
      if (state & bits) found.push_back(index);
    }
    return found;
  }
  for (int index = 0; index < Count(); ++index) {
    if (At(index).state & bits) found.push_back(index);
  }
  return found;
}

}  // namespace nx::ui
