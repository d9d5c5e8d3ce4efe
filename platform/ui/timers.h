// Window timers on the owning thread's message queue. A due timer puts one WM_TIMER in the
// queue (never more than one waiting per timer, however late the queue is taken) when the
// thread's loop goes through PumpMessages or RunMessageLoop (message_pump.h); a bare
// GetMessageW loop queues none. The tick that decides what is due is GetTickCount, so tests
// drive timers with a simulated tick and PumpMessages. A killed timer's waiting WM_TIMER is
// dropped.
#pragma once

#include "platform/win/types.h"

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD tick);

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;

// Starts or restarts timer `id` of a window of the calling thread; shorter periods are
// raised to USER_TIMER_MINIMUM. With `proc`, WM_TIMER calls it instead of the window.
// Returns `id`, or 0 when the window is not the calling thread's.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace nx::ui {

// Queues WM_TIMER for every due timer of the calling thread; returns how many.
int PostDueTimers();

// Milliseconds until the calling thread's next timer is due: 0 when one is, INFINITE when
// it has none waiting to be queued.
DWORD TimeToNextTimer();

// Drops the timers of a window that is being destroyed.
void KillWindowTimers(HWND window);

// The message that carries a due timer through the queue; the window's dispatch turns it
// into WM_TIMER while the timer still exists.
UINT TimerDueMessage();

// Turns a taken TimerDueMessage into the timer's delivery; called by the window's dispatch.
void DeliverDueTimer(HWND window, UINT_PTR id);

}  // namespace nx::ui
