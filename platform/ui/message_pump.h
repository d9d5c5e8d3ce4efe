// Running the calling thread's queue: what a modal loop and the user-interface thread do
// between the user's actions. Tests call PumpMessages after an action to let posted work
// (a page's posted button press, a due timer) happen, with no waiting.
#pragma once

#include <functional>

#include "platform/win/types.h"

namespace nx::ui {

// Queues the due timers, then dispatches posted messages until none is left (messages
// posted meanwhile included, up to a bound that stops a window that posts to itself for
// ever). A WM_QUIT stays queued and ends the pump. Returns the number dispatched.
int PumpMessages();

// Dispatches messages as they come, waiting for them and for the next timer, until `done`
// answers true (checked after each message) or WM_QUIT arrives (it stays queued). False
// when it ended by WM_QUIT.
bool RunMessageLoop(const std::function<bool()>& done);

}  // namespace nx::ui
