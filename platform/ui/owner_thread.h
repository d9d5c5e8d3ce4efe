// Carrying a window function over to the thread that owns the window, as the system does
// for functions called from another thread: by a message sent to the window, which the
// owning thread runs while it serves its queue (the caller serves the messages sent to it
// meanwhile). Internal to the window functions.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/types.h"

namespace nx::ui {

struct WindowRecord;

using OwnerWork = std::function<void(WindowRecord& window)>;

// Runs `work` on the window's record on the owning thread: at once when the caller is that
// thread. False when the window does not exist, or is gone (or its thread ended) before
// the work ran.
bool RunOnOwnerThread(HWND window, const OwnerWork& work);

// `ask` on the owning thread, or `fallback` when it could not run.
template <typename Result, typename Ask>
Result AskOwnerThread(HWND window, Result fallback, Ask ask) {
  Result result = fallback;
  RunOnOwnerThread(window, [&](WindowRecord& record) { result = ask(record); });
  return result;
}

// Runs the work a message from RunOnOwnerThread carries; false when `message` is no such
// message (or carries no work that is waiting).
bool RunOwnerWork(WindowRecord& window, UINT message, LPARAM lParam);

}  // namespace nx::ui
