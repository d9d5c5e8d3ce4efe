// Holds a table's lock for a scope.
#pragma once

#include "common/tables/table.h"
#include "platform/sync/scoped_lock.h"

namespace nx::tables {

using TableLock = sync::ScopedLock<const CTable>;

}  // namespace nx::tables
