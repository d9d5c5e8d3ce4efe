#include "platform/sync/thread_queue.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/sync/current_thread.h"
#include "platform/sync/thread_exit.h"
#include "platform/sync/window_table.h"

namespace nx::sync {
namespace {

// Queues by thread id; guarded by the dispatcher lock. Never destroyed: threads that outlive
// main may still post.
std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>& Registry() {
  static auto* registry = new std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>();
  return *registry;
}

void CloseQueue(const std::shared_ptr<ThreadQueue>& queue) {
  ThreadQueue::Leftovers leftovers;
  {
    auto lock = LockDispatcher();
    Registry().erase(queue->ThreadId());
    leftovers = queue->Close();
    for (const auto& message : leftovers.sent) CompleteSent(*message, false, 0);
  }
  for (HWND window : leftovers.windows) RemoveMessageWindow(window);
}

// Holds the thread's queue and closes it when the thread exits.
class CurrentQueueHolder {
 public:
  ~CurrentQueueHolder() { Release(); }

  const std::shared_ptr<ThreadQueue>& Get() {
    if (!queue_) {
      queue_ = std::make_shared<ThreadQueue>(GetCurrentThreadId());
      auto lock = LockDispatcher();
      Registry()[queue_->ThreadId()] = queue_;
    }
    return queue_;
  }

  void Release() {
    if (queue_) CloseQueue(std::exchange(queue_, nullptr));
  }

 private:
  std::shared_ptr<ThreadQueue> queue_;
};

thread_local CurrentQueueHolder currentQueue;

}  // namespace

bool MessageFilter::Matches(const MSG& message) const {
  const bool windowMatches =
      window == nullptr || (window == reinterpret_cast<HWND>(-1) ? message.hwnd == nullptr : message.hwnd == window);
  const bool rangeMatches = (first == 0 && last == 0) || (message.message >= first && message.message <= last);
  return windowMatches && rangeMatches;
}

bool ThreadQueue::Post(const MSG& message) {
  if (closed_) return false;
  posted_.push_back(message);
  WakeWaiters();
  return true;
}

bool ThreadQueue::PushSent(std::shared_ptr<SentMessage> message) {
  if (closed_) return false;
  sent_.push_back(std::move(message));
  WakeWaiters();
  return true;
}

std::shared_ptr<SentMessage> ThreadQueue::TakeSent() {
  if (sent_.empty()) return nullptr;
  auto message = std::move(sent_.front());
  sent_.pop_front();
  return message;
}

void ThreadQueue::WithdrawSent(const SentMessage& message) {
  auto found = std::find_if(sent_.begin(), sent_.end(), [&](const auto& queued) { return queued.get() == &message; });
  if (found != sent_.end()) sent_.erase(found);
}

bool ThreadQueue::HasPosted(const MessageFilter& filter) const {
  return quitPosted_ || std::any_of(posted_.begin(), posted_.end(), [&](const MSG& m) { return filter.Matches(m); });
}

bool ThreadQueue::TakePosted(const MessageFilter& filter, bool remove, MSG& message) {
  auto found = std::find_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return filter.Matches(m); });
  if (found != posted_.end()) {
    message = *found;
    if (remove) posted_.erase(found);
    return true;
  }
  if (!quitPosted_) return false;
  message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0};
  if (remove) quitPosted_ = false;
  return true;
}

void ThreadQueue::PostQuit(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
  WakeWaiters();
}

bool ThreadQueue::HasInput(DWORD wakeMask) const {
  const bool posted = (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0 && (!posted_.empty() || quitPosted_);
  const bool sent = (wakeMask & QS_SENDMESSAGE) != 0 && !sent_.empty();
  return posted || sent;
}

void ThreadQueue::RemoveWindow(HWND window) { std::erase(windows_, window); }

ThreadQueue::Leftovers ThreadQueue::Close() {
  closed_ = true;
  posted_.clear();
  quitPosted_ = false;
  return Leftovers{std::exchange(sent_, {}), std::exchange(windows_, {})};
}

bool ThreadQueue::IsSignalledFor(DWORD) const { return HasInput(QS_ALLINPUT); }

void ThreadQueue::Acquire(DWORD) {}

std::shared_ptr<ThreadQueue> CurrentThreadQueue() { return currentQueue.Get(); }

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  AssertDispatcherHeld();
  auto found = Registry().find(threadId);
  return found == Registry().end() ? nullptr : found->second;
}

void CompleteSent(SentMessage& message, bool delivered, LRESULT result) {
  AssertDispatcherHeld();
  message.state = SentMessage::State::Done;
  message.delivered = delivered;
  message.result = result;
  message.sender->Notify();
}

void ReleaseCurrentThreadResources() { currentQueue.Release(); }

}  // namespace nx::sync
