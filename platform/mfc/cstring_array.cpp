/*
 * Bounds-checked access to the vector behind CStringArray: reads, writes and removals pass through
 * one range check that throws before anything is touched, while insertion checks only for negative
 * values and grows the array.
 */
#include "platform/mfc/cstring_array.h"

#include <stdexcept>

namespace {

void CheckRange(INT_PTR index, INT_PTR count, INT_PTR size) {
  // Subtracting from size cannot overflow as index + count could: with size 3, index 2 and count
  // 2, 2 > 1 throws.
  if (index < 0 || count < 0 || count > size - index) throw std::out_of_range("CStringArray index out of range");
}

}  // namespace

const CString& CStringArray::GetAt(INT_PTR index) const {
  CheckRange(index, 1, GetSize());
  return m_items[static_cast<std::size_t>(index)];
}

void CStringArray::SetAt(INT_PTR index, const CString& value) { (*this)[index] = value; }

CString& CStringArray::operator[](INT_PTR index) {
  CheckRange(index, 1, GetSize());
  return m_items[static_cast<std::size_t>(index)];
}

INT_PTR CStringArray::Add(const CString& value) {
  m_items.push_back(value);
  return GetSize() - 1;
}

void CStringArray::InsertAt(INT_PTR index, const CString& value, INT_PTR count) {
  if (index < 0 || count < 0) throw std::out_of_range("CStringArray index out of range");
  // Padding first makes begin() + index a valid position, here end().
  if (index > GetSize()) m_items.resize(static_cast<std::size_t>(index));
  m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), value);
}

void CStringArray::RemoveAt(INT_PTR index, INT_PTR count) {
  CheckRange(index, count, GetSize());
  m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}
