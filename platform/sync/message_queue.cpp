// Posting, getting and dispatching messages, and waiting for them.
#include "platform/sync/message_queue.h"

#include <array>

#include "platform/sync/atom_table.h"
#include "platform/sync/current_thread.h"
#include "platform/sync/failure.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/thread_queue.h"
#include "platform/sync/wait.h"
#include "platform/sync/window_table.h"

using nx::sync::CurrentThreadQueue;
using nx::sync::FailWith;
using nx::sync::LockDispatcher;
using nx::sync::MessageFilter;

// Messages posted here carry a null window, so DispatchMessageW returns 0 for them and the
// receiving loop must handle them itself. The lookup and the post run under one hold of the
// dispatcher lock. A missing queue and a refused post report the same error.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  auto lock = LockDispatcher();
  auto queue = nx::sync::QueueOfThread(threadId);
  if (!queue || !queue->Post(MSG{nullptr, message, wParam, lParam})) {
    return FailWith<BOOL>(ERROR_INVALID_THREAD_ID, FALSE);
  }
  return TRUE;
}

// The window is looked up before the dispatcher lock is taken, so it may be destroyed in between.
// The shared pointer keeps the owner's queue alive until the post is done.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<nx::sync::ThreadQueue> queue;
  if (!window) {
    queue = CurrentThreadQueue();
  } else if (auto record = nx::sync::FindMessageWindow(window)) {
    queue = record->owner;
  } else {
    return FailWith<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  }
  auto lock = LockDispatcher();
  if (!queue->Post(MSG{window, message, wParam, lParam})) return FailWith<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  return TRUE;
}

BOOL GetMessageW(MSG* message, HWND window, UINT firstMessage, UINT lastMessage) {
  auto self = CurrentThreadQueue();
  const MessageFilter filter{window, firstMessage, lastMessage};
  const std::array<nx::sync::WaitableObject*, 1> watched{self.get()};
  auto lock = LockDispatcher();
  for (;;) {
    // Going back to the top after each sent message drains those before a posted one is looked at.
    // The wait below wakes for the same two sources, so a posted message that the filter rejects
    // does not end it.
    if (nx::sync::ServeOneSentMessage(lock, *self)) continue;
    if (self->TakePosted(filter, true, *message)) return message->message == WM_QUIT ? FALSE : TRUE;
    nx::sync::WaitUntil(
        lock, watched, [&] { return self->HasSent() || self->HasPosted(filter); }, std::nullopt);
  }
}

BOOL PeekMessageW(MSG* message, HWND window, UINT firstMessage, UINT lastMessage, UINT removeFlags) {
  auto self = CurrentThreadQueue();
  auto lock = LockDispatcher();
  while (nx::sync::ServeOneSentMessage(lock, *self)) {
  }
  const MessageFilter filter{window, firstMessage, lastMessage};
  return self->TakePosted(filter, (removeFlags & PM_REMOVE) != 0, *message) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  // The shared record keeps the procedure alive while it runs, even when the handler destroys its
  // own window. No dispatcher lock is taken here, so the handler can post and send.
  auto window = nx::sync::FindMessageWindow(message->hwnd);
  if (!window || window->owner->ThreadId() != GetCurrentThreadId()) return 0;
  return window->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
  auto self = CurrentThreadQueue();
  auto lock = LockDispatcher();
  self->PostQuit(exitCode);
}

UINT RegisterWindowMessageW(LPCWSTR name) { return nx::sync::RegisterAtomName(name); }

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs, DWORD wakeMask) {
  // A count of 0 with null handles passes this check and waits for input alone.
  if (waitAll || count > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) {
    return FailWith(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  }
  auto objects = nx::sync::FindWaitableObjects({handles, count});
  if (!objects) return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
  auto self = CurrentThreadQueue();
  // The condition refers to `self` and `wakeMask` by reference, which works because both live
  // until the wait below has returned.
  const nx::sync::ExtraWakeCondition input{self.get(), [&] { return self->HasInput(wakeMask); }};
  return nx::sync::WaitForObjects(*objects, false, timeoutMs, &input);
}
