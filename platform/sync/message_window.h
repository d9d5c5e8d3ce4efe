// Windows as the message queues see them: a handler owned by the thread that made it. Its
// HWND is a number from a table (stale numbers find nothing), never an address. The user
// interface's window objects register here to receive messages.
#pragma once

#include <functional>

#include "platform/win/types.h"

namespace nx::sync {

using WindowProcedure = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// A window owned by the calling thread (which gets its message queue); messages sent or
// dispatched to it run `procedure` on that thread only. Null when the table is full.
HWND CreateMessageWindow(WindowProcedure procedure);

// Only the owning thread may destroy a window; false otherwise or when it does not exist.
// A thread's windows are destroyed when it ends.
bool DestroyMessageWindow(HWND window);

}  // namespace nx::sync

BOOL IsWindow(HWND window);
