// Holds the lock of a record's custom properties, when it has any, for a scope. The custom
// properties' lock comes before their owner's record lock, so a save that writes both takes
// this one first.
#pragma once

#include <optional>

#include "common/contract/custom_prop.h"
#include "platform/sync/scoped_lock.h"

namespace nx::model {

class CustomPropLock {
 public:
  explicit CustomPropLock(CCustomProp* prop) {
    if (prop != nullptr) m_lock.emplace(*prop);
  }

 private:
  std::optional<sync::ScopedLock<CCustomProp>> m_lock;
};

}  // namespace nx::model
