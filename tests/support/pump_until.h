// For tests: serves the calling thread's message queue until a condition holds or the time
// is up (false then).
#pragma once

#include <chrono>
#include <functional>

namespace nx::sync::testing {

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace nx::sync::testing
