// Messages sent to a window: run on the window's thread while the sender waits.
#include <array>
#include <optional>

#include "platform/sync/current_thread.h"
#include "platform/sync/failure.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/thread_queue.h"
#include "platform/sync/window_table.h"

namespace nx::sync {
namespace {

// The handler's result; nothing, with the cause as the last error, when the window is gone,
// its thread ends first, or the deadline passes. `serveIncoming`: run messages sent to the
// calling thread while waiting.
std::optional<LRESULT> SendToWindow(const MSG& message, bool serveIncoming, Deadline deadline) {
  const std::optional<LRESULT> failed;
  auto window = FindMessageWindow(message.hwnd);
  if (!window) return FailWith(ERROR_INVALID_WINDOW_HANDLE, failed);
  if (window->owner->ThreadId() == GetCurrentThreadId()) {
    return window->procedure(message.hwnd, message.message, message.wParam, message.lParam);
  }
  auto self = CurrentThreadQueue();
  auto sent = std::make_shared<SentMessage>(SentMessage{message, self});
  const std::shared_ptr<ThreadQueue> target = window->owner;
  window.reset();

  auto lock = LockDispatcher();
  if (!target->PushSent(sent)) return FailWith(ERROR_INVALID_WINDOW_HANDLE, failed);
  const std::array<WaitableObject*, 1> watched{self.get()};
  auto ready = [&] { return sent->state == SentMessage::State::Done || (serveIncoming && self->HasSent()); };
  for (;;) {
    const bool woke = WaitUntil(lock, watched, ready, deadline);
    if (sent->state == SentMessage::State::Done) {
      if (!sent->delivered) return FailWith(ERROR_INVALID_WINDOW_HANDLE, failed);
      return sent->result;
    }
    if (!woke) {
      // A message still queued is withdrawn: its arguments may point at the sender's data.
      target->WithdrawSent(*sent);
      return FailWith(ERROR_TIMEOUT, failed);
    }
    ServeOneSentMessage(lock, *self);
  }
}

}  // namespace

bool ServeOneSentMessage(DispatcherLock& lock, ThreadQueue& queue) {
  std::shared_ptr<SentMessage> sent = queue.TakeSent();
  if (!sent) return false;
  sent->state = SentMessage::State::Running;
  lock.unlock();
  std::optional<LRESULT> result;
  if (auto window = FindMessageWindow(sent->message.hwnd)) {
    const MSG& m = sent->message;
    result = window->procedure(m.hwnd, m.message, m.wParam, m.lParam);
  }
  lock.lock();
  CompleteSent(*sent, result.has_value(), result.value_or(0));
  return true;
}

}  // namespace nx::sync

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return nx::sync::SendToWindow(MSG{window, message, wParam, lParam}, true, std::nullopt).value_or(0);
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            DWORD_PTR* result) {
  const bool serveIncoming = (flags & SMTO_BLOCK) == 0;
  auto answer =
      nx::sync::SendToWindow(MSG{window, message, wParam, lParam}, serveIncoming, nx::sync::DeadlineAfter(timeoutMs));
  if (!answer) return 0;
  if (result) *result = static_cast<DWORD_PTR>(*answer);
  return TRUE;
}
