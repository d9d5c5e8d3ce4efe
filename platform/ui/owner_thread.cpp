#include "platform/ui/owner_thread.h"

#include <mutex>
#include <unordered_set>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/window_class.h"

namespace nx::ui {
namespace {

UINT RunWorkMessage() {
  static const UINT message = RegisterWindowMessageW(u"nx.ui.RunOnOwnerThread");
  return message;
}

// The work items whose senders are waiting: a message that names anything else (posted by
// mistake, or left over) runs nothing.
struct Waiting {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::unordered_set<const OwnerWork*> works;
};

Waiting& WaitingWorks() {
  static auto* waiting = new Waiting();
  return *waiting;
}

bool IsWaiting(const OwnerWork* work) {
  Waiting& waiting = WaitingWorks();
  std::lock_guard lock(waiting.mutex);
  return waiting.works.contains(work);
}

}  // namespace

bool RunOnOwnerThread(HWND window, const OwnerWork& work) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(window);
  if (!record) return false;
  if (record->thread == GetCurrentThreadId()) {
    work(*record);
    return true;
  }
  bool ran = false;
  const OwnerWork carried = [&](WindowRecord& owned) {
    work(owned);
    ran = true;
  };
  Waiting& waiting = WaitingWorks();
  {
    std::lock_guard lock(waiting.mutex);
    waiting.works.insert(&carried);
  }
  SendMessageW(window, RunWorkMessage(), 0, reinterpret_cast<LPARAM>(&carried));
  std::lock_guard lock(waiting.mutex);
  waiting.works.erase(&carried);
  return ran;
}

bool RunOwnerWork(WindowRecord& window, UINT message, LPARAM lParam) {
  if (message != RunWorkMessage()) return false;
  // The sender waits until this returns, so the work it names stays alive meanwhile.
  const auto* work = reinterpret_cast<const OwnerWork*>(lParam);
  if (IsWaiting(work)) (*work)(window);
  return true;
}

}  // namespace nx::ui
