#include "platform/ui/ui_thread.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::ui {
namespace {

using Work = std::function<LRESULT()>;
using PendingWork = std::unordered_map<WPARAM, Work>;

// The message that runs a piece of work; its WPARAM is the work's token.
constexpr UINT kRunWork = WM_USER;

struct Dispatcher {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  HWND window = nullptr;  // the user-interface thread's window; null when there is none
  DWORD threadId = 0;
  PendingWork pending;
  WPARAM nextToken = 1;

  // With the mutex held.
  bool HasLivingThread() const { return window && IsWindow(window); }
};

Dispatcher& TheDispatcher() {
  static auto* dispatcher = new Dispatcher();
  return *dispatcher;
}

// Takes the work of a token out; empty when it has already run or was withdrawn.
Work TakeWork(WPARAM token) {
  Dispatcher& d = TheDispatcher();
  std::lock_guard lock(d.mutex);
  auto found = d.pending.find(token);
  if (found == d.pending.end()) return nullptr;
  Work work = std::move(found->second);
  d.pending.erase(found);
  return work;
}

LRESULT RunWork(HWND, UINT message, WPARAM token, LPARAM) {
  if (message != kRunWork) return 0;
  Work work = TakeWork(token);
  return work ? work() : 0;
}

struct Ticket {
  HWND window;
  WPARAM token;
};

std::optional<Ticket> Enqueue(Work work) {
  Dispatcher& d = TheDispatcher();
  std::lock_guard lock(d.mutex);
  if (!d.HasLivingThread()) return std::nullopt;
  const WPARAM token = d.nextToken++;
  d.pending.emplace(token, std::move(work));
  return Ticket{d.window, token};
}

}  // namespace

bool RegisterUiThread() {
  Dispatcher& d = TheDispatcher();
  PendingWork leftOver;  // of a thread that ended without unregistering; destroyed unlocked
  std::lock_guard lock(d.mutex);
  if (d.HasLivingThread()) return d.threadId == GetCurrentThreadId();
  HWND window = sync::CreateMessageWindow(RunWork);
  if (!window) return false;
  d.window = window;
  d.threadId = GetCurrentThreadId();
  leftOver.swap(d.pending);
  return true;
}

void UnregisterUiThread() {
  Dispatcher& d = TheDispatcher();
  PendingWork dropped;
  HWND window;
  {
    std::lock_guard lock(d.mutex);
    if (!d.window || d.threadId != GetCurrentThreadId()) return;
    window = std::exchange(d.window, nullptr);
    d.threadId = 0;
    dropped.swap(d.pending);
  }
  sync::DestroyMessageWindow(window);
}

bool IsUiThread() {
  Dispatcher& d = TheDispatcher();
  std::lock_guard lock(d.mutex);
  return d.HasLivingThread() && d.threadId == GetCurrentThreadId();
}

bool PostToUiThread(std::function<void()> work) {
  auto ticket = Enqueue([work = std::move(work)] {
    work();
    return LRESULT{0};
  });
  if (!ticket) return false;
  if (PostMessageW(ticket->window, kRunWork, ticket->token, 0)) return true;
  TakeWork(ticket->token);
  return false;
}

std::optional<LRESULT> SendToUiThread(std::function<LRESULT()> work, DWORD timeoutMs) {
  auto ticket = Enqueue(std::move(work));
  if (!ticket) return std::nullopt;
  DWORD_PTR result = 0;
  const bool answered =
      SendMessageTimeoutW(ticket->window, kRunWork, ticket->token, 0, SMTO_NORMAL, timeoutMs, &result);
  TakeWork(ticket->token);  // work that never started is dropped here
  if (!answered) return std::nullopt;
  return static_cast<LRESULT>(result);
}

}  // namespace nx::ui
