// Serves the calling thread's message queue until a condition holds or the time is up.
#pragma once

#include <chrono>
#include <functional>

namespace nx::tapi::testing {

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace nx::tapi::testing
