// One initialised line application: its callback and the message window through which line
// messages reach it on the thread that initialised it.
#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/tapi/tapi.h"

namespace nx::tapi {

struct LineMessage {
  DWORD device;
  DWORD message;
  DWORD_PTR instance;
  DWORD_PTR param1;
  DWORD_PTR param2;
  DWORD_PTR param3;
};

class AppQueue : public std::enable_shared_from_this<AppQueue> {
 public:
  explicit AppQueue(LINECALLBACK callback) : m_callback(callback) {}
  // Makes the message window on the calling thread; false when none can be made.
  bool Start();
  // From any thread: queues the message for the callback. Dropped once closed.
  void Post(const LineMessage& message);
  // No more messages reach the callback; the window goes when this is its thread.
  void Close();

 private:
  // On the window's thread: hands the queued messages to the callback, one at a time,
  // without holding the lock.
  void Deliver();

  const LINECALLBACK m_callback;
  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformState};
  std::deque<LineMessage> m_queue;
  HWND m_window = nullptr;
  bool m_closed = false;
};

}  // namespace nx::tapi
