// What a server's shutdown callback left for its client: whether the server asked its
// clients to let go, and the reason it gave. Set on the server's thread, read on the
// client's; once it is set the client calls the server no more.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/sync/ordered_mutex.h"

namespace nx::opctarvel {

class ShutdownNotice {
 public:
  void Set(const char16_t* reason) {
    {
      std::lock_guard lock(m_lock);
      m_reason = reason != nullptr ? reason : u"";
    }
    m_requested = true;
  }
  bool Requested() const { return m_requested.load(); }
  std::u16string Reason() const {
    std::lock_guard lock(m_lock);
    return m_reason;
  }

 private:
  std::atomic<bool> m_requested{false};
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTool};
  std::u16string m_reason;
};

}  // namespace nx::opctarvel
