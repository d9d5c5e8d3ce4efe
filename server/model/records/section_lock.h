// Holds a critical section for a scope.
#pragma once

#include "platform/sync/critical_section.h"

namespace nx::model {

class SectionLock {
 public:
  explicit SectionLock(CCriticalSection& section) : m_section(section) { m_section.Lock(); }
  ~SectionLock() { m_section.Unlock(); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  CCriticalSection& m_section;
};

}  // namespace nx::model
