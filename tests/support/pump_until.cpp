/*
 * Alternates between draining the thread's messages and testing the condition, so even a zero
 * limit gives one full pass.
 */
#include "tests/support/pump_until.h"

#include "platform/sync/message_queue.h"

namespace nx::sync::testing {

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Waking after 10 ms at most notices conditions that change without a message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace nx::sync::testing
