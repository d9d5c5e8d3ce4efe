// The threads of this process, for tests that check a component's threads end with it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <thread>

namespace nx::test {

// Threads of this process now. The ThreadSanitizer runtime starts a thread of its own with the
// process's first thread: one thread made and joined before the first count keeps it out of
// the differences tests take.
inline std::size_t ProcessThreadCount() {
  static const bool runtimeThreadsStarted = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)runtimeThreadsStarted;
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

}  // namespace nx::test
