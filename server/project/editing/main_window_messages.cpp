/*
 * Looks up the main window at each call and returns its answer, so 0 can also come from a window
 * that exists.
 */
#include "server/project/editing/main_window_messages.h"

#include "platform/sync/message_queue.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::project::editing {

LRESULT SendToMainWindow(UINT message, WPARAM wParam, CTableObj* object) {
  HWND window = model::host::App().GetMainWindow();
  if (window == nullptr) return 0;
  return SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(object));
}

}  // namespace nx::project::editing
