// An owning, ordered list of hints whose capacity grows by a fixed step when it is full.
// Hints keep their addresses while the list grows.
#pragma once

#include <memory>
#include <vector>

#include "common/contract/hint.h"
#include "platform/win/types.h"

class CHintList {
 public:
  explicit CHintList(UINT growStep) : m_growStep(growStep) {}
  CHintList(const CHintList& other);
  CHintList& operator=(const CHintList& other);

  UINT GetCount() const { return static_cast<UINT>(m_hints.size()); }
  UINT GetCapacity() const { return m_capacity; }
  // No index check: callers stay below GetCount.
  const CHint& GetAt(UINT index) const { return *m_hints[index]; }
  void Add(const WCHAR* text, DATATYPE dataType, bool readWrite);

 private:
  UINT m_growStep;
  UINT m_capacity = 0;
  std::vector<std::unique_ptr<CHint>> m_hints;
};
