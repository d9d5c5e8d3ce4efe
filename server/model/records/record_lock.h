// Holds a record's own lock (CTableObj::Lock) for a scope.
#pragma once

#include "common/tables/table_obj.h"
#include "platform/sync/scoped_lock.h"

namespace nx::model {

using RecordLock = nx::sync::ScopedLock<CTableObj>;

}  // namespace nx::model
