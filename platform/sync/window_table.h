// The table behind HWND values. Internal to the message functions.
#pragma once

#include <memory>

#include "platform/sync/message_window.h"

namespace nx::sync {

class ThreadQueue;

struct MessageWindow {
  std::shared_ptr<ThreadQueue> owner;
  WindowProcedure procedure;
};

// Null for a destroyed or unknown window.
std::shared_ptr<MessageWindow> FindMessageWindow(HWND window);

// Takes the window out of the table; call without the dispatcher lock, since the window's
// handler (and what it holds) may be destroyed here.
void RemoveMessageWindow(HWND window);

}  // namespace nx::sync
