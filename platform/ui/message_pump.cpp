#include "platform/ui/message_pump.h"

#include "platform/sync/message_queue.h"
#include "platform/ui/timers.h"

namespace nx::ui {
namespace {

constexpr int kMaxMessagesPerPump = 100000;

// Takes the next posted message; a WM_QUIT is put back and ends the taking.
bool TakeMessage(MSG& message) {
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  return true;
}

}  // namespace

int PumpMessages() {
  PostDueTimers();
  int dispatched = 0;
  MSG message;
  while (dispatched < kMaxMessagesPerPump && TakeMessage(message)) {
    DispatchMessageW(&message);
    ++dispatched;
  }
  return dispatched;
}

bool RunMessageLoop(const std::function<bool()>& done) {
  while (!done()) {
    PumpMessages();
    if (done()) return true;
    MSG probe;
    if (PeekMessageW(&probe, nullptr, 0, 0, PM_NOREMOVE) && probe.message == WM_QUIT) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, TimeToNextTimer(), QS_ALLINPUT);
  }
  return true;
}

}  // namespace nx::ui
