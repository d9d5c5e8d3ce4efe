// Writes of long lists yield after every run of 128 items, so that the drivers and the update
// threads keep running while one client writes thousands of values.
#pragma once

#include <chrono>
#include <thread>

#include "platform/win/types.h"

namespace nx::opc {

// Sleeps 10 ms after the item at `index` when it closes a run.
inline void PauseAfterWriteRun(DWORD index) {
  constexpr DWORD kRun = 128;
  if (index != 0 && index % kRun == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace nx::opc
