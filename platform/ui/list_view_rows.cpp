#include "platform/ui/list_view_rows.h"

#include <algorithm>

namespace nx::ui {

UINT ListViewRows::State(int index) const {
  if (!m_virtual) return At(index).state;
  auto found = m_virtualStates.find(index);
  return found == m_virtualStates.end() ? 0 : found->second;
}

void ListViewRows::SetState(int index, UINT state) {
  if (!m_virtual) {
    At(index).state = state;
  } else if (state == 0) {
    m_virtualStates.erase(index);
  } else {
    m_virtualStates[index] = state;
  }
}

int ListViewRows::Insert(int index, Row row) {
  index = std::clamp(index, 0, Count());
  m_rows.insert(m_rows.begin() + index, std::move(row));
  return index;
}

void ListViewRows::Erase(int index) {
  if (!m_virtual && Valid(index)) m_rows.erase(m_rows.begin() + index);
}

void ListViewRows::Clear() {
  m_rows.clear();
  m_count = 0;
  m_virtualStates.clear();
}

void ListViewRows::SetCount(int count) {
  m_count = std::max(count, 0);
  m_virtualStates.erase(m_virtualStates.lower_bound(m_count), m_virtualStates.end());
}

int ListViewRows::Next(int start, UINT bits) const {
  const int first = std::max(start + 1, 0);
  if (!m_virtual || bits == 0) {
    for (int index = first; index < Count(); ++index) {
      if ((State(index) & bits) == bits) return index;
    }
    return -1;
  }
  for (auto at = m_virtualStates.lower_bound(first); at != m_virtualStates.end(); ++at) {
    if ((at->second & bits) == bits) return at->first;
  }
  return -1;
}

std::vector<int> ListViewRows::With(UINT bits) const {
  std::vector<int> found;
  if (m_virtual) {
    for (const auto& [index, state] : m_virtualStates) {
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
