// Work that must not freeze the user-interface thread: it runs in a worker thread while the
// calling thread serves its messages between short waits, so that windows stay responsive
// and clients (whose disconnections may need this thread) can leave.
#pragma once

#include <chrono>
#include <functional>

namespace nx::app {

// How often the waiting thread serves its messages.
inline constexpr std::chrono::milliseconds kPumpInterval{250};

// Runs `work` in a worker thread and waits for it, serving the calling thread's messages
// every `pumpInterval`. An exception ends the work (and counts as its end). False when the
// work did not end within `limit` (none: no limit): the worker then goes on alone, owning
// the work. When no thread can be started, the work runs on the calling thread.
bool RunInWorkerWhilePumping(std::function<void()> work,
                             std::chrono::milliseconds limit = std::chrono::milliseconds::max(),
                             std::chrono::milliseconds pumpInterval = kPumpInterval);

}  // namespace nx::app
