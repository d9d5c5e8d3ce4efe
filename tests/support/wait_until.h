// Polls a condition until it holds or the time is up (false then); for state that nothing
// signals.
#pragma once

#include <chrono>
#include <thread>

namespace nx::test {

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace nx::test
