// The base of the definition model's records: the head that every record of common/tables
// begins with, then the class's own fields, written once for both directions.
#pragma once

#include "common/tables/table_obj.h"
#include "platform/files/file.h"

namespace nx::txn {

class CTxnRecord : public CTableObj {
 public:
  // Raise -1 on damage, as the table loaders expect.
  int Load(CFile* file, bool settingsOnly) final;
  int Save(CFile* file, bool settingsOnly) final;
  using CTableObj::Load;
  using CTableObj::Save;

 protected:
  CTxnRecord(short type) : CTableObj(type, true, 0) {}
  CTxnRecord(const CTxnRecord& other) = default;

  // The fields after the head, in stored order.
  virtual void TransferRecord(CFile* file, bool reading) = 0;
};

}  // namespace nx::txn
