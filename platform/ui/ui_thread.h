// The user-interface thread as the code below the interface reaches it. That thread registers
// itself and pumps its messages with RunMessageLoop (message_pump.h), which also queues its
// windows' due timers; other threads hand it work, either queued (post) or waited for with a
// time-out (send).
#pragma once

#include <functional>
#include <optional>

#include "platform/win/types.h"

namespace nx::ui {

// Makes the calling thread the user-interface thread. False when another thread that is still
// running already is; true again for the thread that already is.
bool RegisterUiThread();

// Ends the role; only the user-interface thread may. Work queued and not run yet is dropped.
// The role also ends when that thread ends.
void UnregisterUiThread();

bool IsUiThread();

// Queues work for the user-interface thread; false when there is none.
bool PostToUiThread(std::function<void()> work);

// Runs work on the user-interface thread (at once when called from it) and returns its
// result; nothing on time-out or when there is no such thread. While waiting, the caller
// serves messages sent to its own thread. Work the thread has not started when the time
// passes never runs; work already running finishes there and its result is dropped, so work
// must own (capture by value) whatever it touches.
std::optional<LRESULT> SendToUiThread(std::function<LRESULT()> work, DWORD timeoutMs);

}  // namespace nx::ui
