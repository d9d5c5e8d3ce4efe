// A process-wide replaceable callback (the message-box answerer, the help sink): replaced
// under a lock and called, from a copy, outside it.
#pragma once

#include <mutex>
#include <utility>

#include "platform/sync/ordered_mutex.h"

namespace nx::ui {

template <typename Fn>
class ProcessHook {
 public:
  // Installs `replacement` (empty: none) and returns the callback it replaces.
  Fn Exchange(Fn replacement) {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_callback, std::move(replacement));
  }

  Fn Get() const {
    std::lock_guard lock(m_mutex);
    return m_callback;
  }

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kUiState};
  Fn m_callback;
};

}  // namespace nx::ui
