// Holds a critical section for a scope.
#pragma once

#include "platform/sync/critical_section.h"
#include "platform/sync/scoped_lock.h"

namespace nx::model {

using SectionLock = nx::sync::ScopedLock<CCriticalSection>;

}  // namespace nx::model
