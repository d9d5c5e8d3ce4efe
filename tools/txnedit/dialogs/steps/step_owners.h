// What holds a step's transaction: walking from the transaction upward through its owners.
#pragma once

#include <initializer_list>

#include "common/tables/table_obj.h"
#include "tools/txnedit/model/command.h"

namespace nx::txnedit::steps {

// The first owner above the command table whose record type is one of `types`; null when the
// walk reaches a device or global profile, or an object without owner, first.
CTableObj* FindHolder(const txn::CTxnCommandTable* table, std::initializer_list<short> types);

}  // namespace nx::txnedit::steps
