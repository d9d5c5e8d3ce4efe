/*
 * Gives each thread that asks for one a message queue, which other threads find through a registry
 * keyed by thread id. The queue is created on first use by a thread-local holder, and posted
 * messages, sent messages and the quit request are kept apart in it. Adding to it wakes its
 * waiters, while waiting takes nothing: messages leave through the take calls. At thread end, or
 * earlier on request, the queue is unregistered and closed, pending senders are told of the
 * failure, and its windows are removed.
 */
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

// Unregistering, closing and failing the pending sends happen under one hold of the lock, so no
// thread can find the queue half closed. The leftovers are declared outside that scope, so the
// windows are removed and the last message references dropped after the lock is released.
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

  // The holder belongs to one thread, so its pointer is read without the lock; the lock covers the
  // shared registry. A call after Release creates and registers a fresh queue.
  const std::shared_ptr<ThreadQueue>& Get() {
    if (!m_queue) {
      m_queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
      auto lock = LockDispatcher();
      Registry()[m_queue->ThreadId()] = m_queue;
    }
    return m_queue;
  }

  void Release() {
    // The holder is emptied before the queue is closed, so the destructor does nothing after an
    // explicit release.
    if (m_queue) CloseQueue(std::exchange(m_queue, nullptr));
  }

 private:
  std::shared_ptr<ThreadQueue> m_queue;
};

thread_local CurrentQueueHolder currentQueue;

}  // namespace

// A null window accepts every message, and -1 accepts just those without a window. The range is
// inclusive, and 0 to 0 means no limit: 0x100 to 0x108 accepts 0x104 and 0x108 but not 0x109.
bool MessageFilter::Matches(const MSG& message) const {
  const bool windowMatches =
      window == nullptr || (window == reinterpret_cast<HWND>(-1) ? message.hwnd == nullptr : message.hwnd == window);
  const bool rangeMatches = (first == 0 && last == 0) || (message.message >= first && message.message <= last);
  return windowMatches && rangeMatches;
}

bool ThreadQueue::Post(const MSG& message) {
  if (m_closed) return false;
  m_posted.push_back(message);
  WakeWaiters();
  return true;
}

bool ThreadQueue::PushSent(std::shared_ptr<SentMessage> message) {
  if (m_closed) return false;
  m_sent.push_back(std::move(message));
  WakeWaiters();
  return true;
}

std::shared_ptr<SentMessage> ThreadQueue::TakeSent() {
  if (m_sent.empty()) return nullptr;
  auto message = std::move(m_sent.front());
  m_sent.pop_front();
  return message;
}

// Finds the message by address, not by content. If the receiver has already taken it, nothing
// happens.
void ThreadQueue::WithdrawSent(const SentMessage& message) {
  auto found = std::find_if(m_sent.begin(), m_sent.end(), [&](const auto& queued) { return queued.get() == &message; });
  if (found != m_sent.end()) m_sent.erase(found);
}

// A pending quit counts whatever the filter says, in step with TakePosted, which hands it out
// regardless of the filter.
bool ThreadQueue::HasPosted(const MessageFilter& filter) const {
  return m_quitPosted || std::any_of(m_posted.begin(), m_posted.end(), [&](const MSG& m) { return filter.Matches(m); });
}

// The oldest matching message comes first, and WM_QUIT is made up from the flag when none matches.
// It can therefore overtake messages that the filter leaves out. Without `remove`, the next call
// sees the same message again.
bool ThreadQueue::TakePosted(const MessageFilter& filter, bool remove, MSG& message) {
  auto found = std::find_if(m_posted.begin(), m_posted.end(), [&](const MSG& m) { return filter.Matches(m); });
  if (found != m_posted.end()) {
    message = *found;
    if (remove) m_posted.erase(found);
    return true;
  }
  if (!m_quitPosted) return false;
  message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0};
  if (remove) m_quitPosted = false;
  return true;
}

// Kept as a flag and not as a queue entry, so a second call before it is taken replaces the exit
// code and does not add another quit.
void ThreadQueue::PostQuit(int exitCode) {
  m_quitPosted = true;
  m_quitCode = exitCode;
  WakeWaiters();
}

bool ThreadQueue::HasInput(DWORD wakeMask) const {
  const bool posted = (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0 && (!m_posted.empty() || m_quitPosted);
  const bool sent = (wakeMask & QS_SENDMESSAGE) != 0 && !m_sent.empty();
  return posted || sent;
}

void ThreadQueue::RemoveWindow(HWND window) { std::erase(m_windows, window); }

// From here on Post and PushSent refuse new messages. Posted messages are dropped, but sent ones
// are handed back, because their senders are still to be answered.
ThreadQueue::Leftovers ThreadQueue::Close() {
  m_closed = true;
  m_posted.clear();
  m_quitPosted = false;
  return Leftovers{std::exchange(m_sent, {}), std::exchange(m_windows, {})};
}

bool ThreadQueue::IsSignalledFor(DWORD) const { return HasInput(QS_ALLINPUT); }

void ThreadQueue::Acquire(DWORD) {}

std::shared_ptr<ThreadQueue> CurrentThreadQueue() { return currentQueue.Get(); }

// The caller must hold the dispatcher lock. The returned pointer keeps the queue object alive
// after that, but the queue may be closed once the lock is released.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  AssertDispatcherHeld();
  auto found = Registry().find(threadId);
  return found == Registry().end() ? nullptr : found->second;
}

// The outcome is filled in before the sender is notified, with the lock held throughout, so a
// sender that checks under the lock sees a complete answer.
void CompleteSent(SentMessage& message, bool delivered, LRESULT result) {
  AssertDispatcherHeld();
  message.state = SentMessage::State::Done;
  message.delivered = delivered;
  message.result = result;
  message.sender->Notify();
}

void ReleaseCurrentThreadResources() { currentQueue.Release(); }

}  // namespace nx::sync
