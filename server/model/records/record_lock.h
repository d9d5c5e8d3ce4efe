// Holds a record's own lock (CTableObj::Lock) for a scope.
#pragma once

#include "common/tables/table_obj.h"

namespace nx::model {

class RecordLock {
 public:
  explicit RecordLock(CTableObj& record) : m_record(record) { m_record.Lock(); }
  ~RecordLock() { m_record.Unlock(); }
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

 private:
  CTableObj& m_record;
};

}  // namespace nx::model
