// Holds the lock of a record's custom properties, when it has any, for a scope. The custom
// properties' lock comes before their owner's record lock, so a save that writes both takes
// this one first.
#pragma once

#include "common/contract/custom_prop.h"

namespace nx::model {

class CustomPropLock {
 public:
  explicit CustomPropLock(CCustomProp* prop) : m_prop(prop) {
    if (m_prop != nullptr) m_prop->Lock();
  }
  ~CustomPropLock() {
    if (m_prop != nullptr) m_prop->Unlock();
  }
  CustomPropLock(const CustomPropLock&) = delete;
  CustomPropLock& operator=(const CustomPropLock&) = delete;

 private:
  CCustomProp* const m_prop;  // the locked properties; null when the record has none
};

}  // namespace nx::model
