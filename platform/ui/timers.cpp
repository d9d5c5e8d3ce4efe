#include "platform/ui/timers.h"

#include <algorithm>
#include <vector>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_messages.h"
#include "platform/win/clock.h"

namespace nx::ui {
namespace {

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT periodMs;
  DWORD startTick;  // when the current period began
  TIMERPROC proc;
  bool queued;  // a TimerDueMessage waits in the queue
};

// Timers belong to the thread that owns their windows.
std::vector<Timer>& ThreadTimers() {
  thread_local std::vector<Timer> timers;
  return timers;
}

Timer* FindTimer(HWND window, UINT_PTR id) {
  auto& timers = ThreadTimers();
  auto found =
      std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  return found == timers.end() ? nullptr : &*found;
}

bool IsOwnWindow(HWND window) {
  auto record = FindWindowRecord(window);
  return record && record->thread == GetCurrentThreadId();
}

DWORD Remaining(const Timer& timer, DWORD now) {
  const DWORD elapsed = win::TickElapsed(now, timer.startTick);
  return elapsed >= timer.periodMs ? 0 : timer.periodMs - elapsed;
}

}  // namespace

UINT TimerDueMessage() {
  static const UINT message = RegisterWindowMessageW(u"nx.ui.TimerDue");
  return message;
}

int PostDueTimers() {
  const DWORD now = GetTickCount();
  int posted = 0;
  for (Timer& timer : ThreadTimers()) {
    if (timer.queued || Remaining(timer, now) > 0) continue;
    if (!PostMessageW(timer.window, TimerDueMessage(), timer.id, 0)) continue;
    timer.queued = true;
    timer.startTick = now;
    ++posted;
  }
  return posted;
}

DWORD TimeToNextTimer() {
  const DWORD now = GetTickCount();
  DWORD next = INFINITE;
  for (const Timer& timer : ThreadTimers()) {
    if (!timer.queued) next = std::min(next, Remaining(timer, now));
  }
  return next;
}

void KillWindowTimers(HWND window) {
  std::erase_if(ThreadTimers(), [window](const Timer& t) { return t.window == window; });
}

void DeliverDueTimer(HWND window, UINT_PTR id) {
  Timer* timer = FindTimer(window, id);
  if (!timer || !timer->queued) return;  // killed (or restarted) since it was queued
  timer->queued = false;
  if (TIMERPROC proc = timer->proc) {
    proc(window, WM_TIMER, id, GetTickCount());
    return;
  }
  SendMessageW(window, WM_TIMER, id, 0);
}

}  // namespace nx::ui

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (!nx::ui::IsOwnWindow(window)) return 0;
  const UINT period = std::max(elapseMs, USER_TIMER_MINIMUM);
  const nx::ui::Timer fresh{window, id, period, GetTickCount(), proc, false};
  if (nx::ui::Timer* timer = nx::ui::FindTimer(window, id)) {
    *timer = fresh;
  } else {
    nx::ui::ThreadTimers().push_back(fresh);
  }
  return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  return std::erase_if(nx::ui::ThreadTimers(), [&](const nx::ui::Timer& t) { return t.window == window && t.id == id; })
             ? TRUE
             : FALSE;
}
