// A lock in the shape of the server's critical sections: the thread that holds it may take
// it again (each Lock needs its Unlock); other threads wait. Only the holder may unlock.
#pragma once

#include <mutex>

#include "platform/win/types.h"

class CCriticalSection {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() {
    mutex_.lock();
    return TRUE;
  }
  BOOL Unlock() {
    mutex_.unlock();
    return TRUE;
  }

 private:
  std::recursive_mutex mutex_;
};
