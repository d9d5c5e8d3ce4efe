#include "platform/tapi/app_queue.h"

#include "platform/sync/message_queue.h"

namespace nx::tapi {
namespace {

// Posted to the window whenever a message is queued.
constexpr UINT kDeliverMessage = WM_APP + 0x7A1;

}  // namespace

bool AppQueue::Start() {
  std::weak_ptr<AppQueue> self = weak_from_this();
  window_ = sync::CreateMessageWindow([self](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message != kDeliverMessage) return 0;
    if (const auto queue = self.lock()) queue->Deliver();
    return 0;
  });
  return window_ != nullptr;
}

void AppQueue::Post(const LineMessage& message) {
  HWND window = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (closed_ || window_ == nullptr) return;
    queue_.push_back(message);
    window = window_;
  }
  PostMessageW(window, kDeliverMessage, 0, 0);
}

void AppQueue::Deliver() {
  for (;;) {
    LineMessage message;
    {
      std::lock_guard lock(mutex_);
      if (closed_ || queue_.empty()) return;
      message = queue_.front();
      queue_.pop_front();
    }
    callback_(message.device, message.message, message.instance, message.param1, message.param2, message.param3);
  }
}

void AppQueue::Close() {
  HWND window = nullptr;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
    window = window_;
  }
  sync::DestroyMessageWindow(window);
}

}  // namespace nx::tapi
