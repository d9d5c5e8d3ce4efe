// The message queue of one thread, and the messages other threads send to it. Internal to the
// message functions.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sync/message_queue.h"
#include "platform/sync/waitable.h"

namespace nx::sync {

class ThreadQueue;

// A message sent to a window of another thread, shared by the sender and the receiver so that
// either may go away first.
struct SentMessage {
  enum class State { Queued, Running, Done };

  MSG message;
  std::shared_ptr<ThreadQueue> sender;  // woken when the message is done
  State state = State::Queued;
  bool delivered = false;  // the window's handler ran and `result` holds its answer
  LRESULT result = 0;
};

// What GetMessage and PeekMessage accept.
struct MessageFilter {
  HWND window;
  UINT first;
  UINT last;

  bool Matches(const MSG& message) const;
};

// Signalled while it holds any input. Every operation other than ThreadId needs the
// dispatcher lock.
class ThreadQueue final : public WaitableObject {
 public:
  struct Leftovers {
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<HWND> windows;
  };

  explicit ThreadQueue(DWORD threadId) : m_threadId(threadId) {}

  DWORD ThreadId() const { return m_threadId; }

  // False, with nothing queued, once the queue is closed.
  bool Post(const MSG& message);
  bool PushSent(std::shared_ptr<SentMessage> message);

  std::shared_ptr<SentMessage> TakeSent();
  // Takes back a message its sender no longer waits for; nothing when already taken.
  void WithdrawSent(const SentMessage& message);
  bool HasSent() const { return !m_sent.empty(); }

  // A posted message or a pending quit that passes the filter.
  bool HasPosted(const MessageFilter& filter) const;
  bool TakePosted(const MessageFilter& filter, bool remove, MSG& message);
  void PostQuit(int exitCode);

  bool HasInput(DWORD wakeMask) const;

  void AddWindow(HWND window) { m_windows.push_back(window); }
  void RemoveWindow(HWND window);

  // Refuses all later input and hands back what still needs finishing.
  Leftovers Close();

  // Wakes threads that wait on this queue: its owner for input, or a sender for its reply.
  void Notify() { WakeWaiters(); }

  bool IsSignalledFor(DWORD threadId) const override;
  void Acquire(DWORD threadId) override;

 private:
  const DWORD m_threadId;
  std::deque<MSG> m_posted;
  std::deque<std::shared_ptr<SentMessage>> m_sent;
  std::vector<HWND> m_windows;
  bool m_quitPosted = false;
  int m_quitCode = 0;
  bool m_closed = false;
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentThreadQueue();

// The queue of a thread, or null when it has none. Dispatcher lock held.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

// Finishes a sent message and wakes its sender. Dispatcher lock held.
void CompleteSent(SentMessage& message, bool delivered, LRESULT result);

// Runs the first message sent to `queue`'s thread, if any, releasing the lock while its
// handler runs. The lock is held on entry and on return. False when there was none.
bool ServeOneSentMessage(DispatcherLock& lock, ThreadQueue& queue);

}  // namespace nx::sync
