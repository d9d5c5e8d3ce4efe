// MFC's CStringArray: an ordered, growable list of CString.
// An index outside the array throws std::out_of_range, except that InsertAt past the end
// grows the array with empty strings first, as the original does.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CStringArray {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }

  const CString& GetAt(INT_PTR index) const;
  void SetAt(INT_PTR index, const CString& value);
  CString& operator[](INT_PTR index);
  const CString& operator[](INT_PTR index) const { return GetAt(index); }

  // Returns the index of the new element.
  INT_PTR Add(const CString& value);
  void InsertAt(INT_PTR index, const CString& value, INT_PTR count = 1);
  void RemoveAt(INT_PTR index, INT_PTR count = 1);
  void RemoveAll() { m_items.clear(); }

 private:
  std::vector<CString> m_items;
};
