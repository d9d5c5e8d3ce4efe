#include "platform/tapi/app_queue.h"

#include "platform/sync/message_queue.h"

namespace nx::tapi {
namespace {

// Posted to the window whenever a message is queued.
constexpr UINT kDeliverMessage = WM_APP + 0x7A1;

}  // namespace

bool AppQueue::Start() {
  std::weak_ptr<AppQueue> self = weak_from_this();
  m_window = sync::CreateMessageWindow([self](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message != kDeliverMessage) return 0;
    if (const auto queue = self.lock()) queue->Deliver();
    return 0;
  });
  return m_window != nullptr;
}

void AppQueue::Post(const LineMessage& message) {
  HWND window = nullptr;
  {
    std::lock_guard lock(m_mutex);
    if (m_closed || m_window == nullptr) return;
    m_queue.push_back(message);
    window = m_window;
  }
  PostMessageW(window, kDeliverMessage, 0, 0);
}

void AppQueue::Deliver() {
  for (;;) {
    LineMessage message;
    {
      std::lock_guard lock(m_mutex);
      if (m_closed || m_queue.empty()) return;
      message = m_queue.front();
      m_queue.pop_front();
    }
    m_callback(message.device, message.message, message.instance, message.param1, message.param2, message.param3);
  }
}

void AppQueue::Close() {
  HWND window = nullptr;
  {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_queue.clear();
    window = m_window;
  }
  sync::DestroyMessageWindow(window);
}

}  // namespace nx::tapi
