// Holds a table's lock for a scope.
#pragma once

#include "common/tables/table.h"

namespace nx {

class TableLock {
 public:
  explicit TableLock(const CTable& table) : m_table(table) { m_table.Lock(); }
  ~TableLock() { m_table.Unlock(); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

 private:
  const CTable& m_table;
};

}  // namespace nx
