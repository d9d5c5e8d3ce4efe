/*
 * Puts the common head before the class's own fields in both directions, so reading meets the
 * bytes in the order they were written.
 */
#include "tools/txnedit/model/record.h"

namespace nx::txn {

int CTxnRecord::Load(CFile* file, bool settingsOnly) {
  CTableObj::Load(file, settingsOnly);
  TransferRecord(file, true);
  return 1;
}

int CTxnRecord::Save(CFile* file, bool settingsOnly) {
  CTableObj::Save(file, settingsOnly);
  TransferRecord(file, false);
  return 1;
}

}  // namespace nx::txn
