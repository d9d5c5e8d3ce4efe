// Running the calling thread's queue: what a modal loop and the user-interface thread do
// between the user's actions. Tests call PumpMessages after an action to let posted work
// (a page's posted button press, a due timer) happen, with no waiting. After each message
// it dispatches, the window changes it made go to the renderer's sink (window_events.h).
#pragma once

#include <functional>

#include "platform/sync/message_queue.h"
#include "platform/win/types.h"

namespace nx::ui {

// Idle work between messages: called with 0, 1, 2, ... while the queue stays empty; true
// asks for another call before waiting.
using IdleWork = std::function<bool(LONG count)>;

// Queues the due timers, then dispatches posted messages until none is left (messages
// posted meanwhile included, up to a bound that stops a window that posts to itself for
// ever), then paints the invalid windows (paint.h). A WM_QUIT stays queued and ends the
// pump. Returns the number of messages dispatched.
int PumpMessages();
// As PumpMessages, but stops as soon as `done` answers true (asked before each message).
int PumpMessagesUntil(const std::function<bool()>& done);

// Dispatches messages as they come, paints invalid windows when none is queued, runs the
// idle work, and waits for messages and the next timer, until `done` answers true (asked
// before each message) or WM_QUIT arrives (it stays queued). False when it ended by
// WM_QUIT.
bool RunMessageLoop(const std::function<bool()>& done, const IdleWork& idle = nullptr);

// How many RunMessageLoop calls are running on the calling thread, one inside another: 1 in a
// program's own loop, more while a modal loop (a dialog's, a message box's, a popup menu's)
// runs inside it.
int MessageLoopDepth();

// Messages posted to a thread rather than to a window (PostThreadMessageW) go to this handler
// when the thread pumps them; true when it took the message. Process-wide (empty: none, the
// message is dropped); returns the handler it replaces.
using ThreadMessageHandler = std::function<bool(const MSG& message)>;
ThreadMessageHandler SetThreadMessageHandler(ThreadMessageHandler handler);

}  // namespace nx::ui
