// The configuration file's path, replaced by the host's thread while the executive thread
// reads it.
#pragma once

#include <mutex>
#include <string>
#include <utility>

#include "platform/sync/ordered_mutex.h"

namespace nx::tablogger {

class ConfigLocation {
 public:
  std::u16string Get() {
    std::lock_guard lock(m_lock);
    return m_path;
  }
  void Set(std::u16string path) {
    std::lock_guard lock(m_lock);
    m_path = std::move(path);
  }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerState};
  std::u16string m_path;
};

}  // namespace nx::tablogger
