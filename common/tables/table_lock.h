// Holds a table's lock for a scope.
#pragma once

#include "common/tables/table.h"

namespace nx {

class TableLock {
 public:
  explicit TableLock(const CTable& table) : table_(table) { table_.Lock(); }
  ~TableLock() { table_.Unlock(); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

 private:
  const CTable& table_;
};

}  // namespace nx
