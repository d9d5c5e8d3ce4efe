// A process-wide replaceable callback (the message-box answerer, the help sink): replaced
// under a lock and called, from a copy, outside it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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

// Installs on `hook`, for its lifetime, a callback that records each request and answers true;
// the callback replaced comes back after it. For the tests' recorders.
template <typename Request>
class RecordingHook {
 public:
  using Fn = std::function<bool(const Request&)>;

  explicit RecordingHook(ProcessHook<Fn>& hook) : m_hook(hook), m_record(std::make_shared<Record>()) {
    m_previous = m_hook.Exchange([record = m_record](const Request& request) {
      std::lock_guard lock(record->mutex);
      record->requests.push_back(request);
      return true;
    });
  }
  ~RecordingHook() { m_hook.Exchange(std::move(m_previous)); }
  RecordingHook(const RecordingHook&) = delete;
  RecordingHook& operator=(const RecordingHook&) = delete;

  std::vector<Request> Requests() const {
    std::lock_guard lock(m_record->mutex);
    return m_record->requests;
  }

 private:
  struct Record {
    nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
    std::vector<Request> requests;
  };

  ProcessHook<Fn>& m_hook;
  std::shared_ptr<Record> m_record;  // shared with the installed callback
  Fn m_previous;
};

}  // namespace nx::ui
