#include "platform/sync/tick_wait.h"

#include <thread>

namespace nx::sync {

void PauseOnTick(DWORD ms) {
  const TickDeadline deadline(ms);
  for (DWORD left = deadline.Left(); left != 0; left = deadline.Left())
    std::this_thread::sleep_for(RealWaitSlice(left));
}

}  // namespace nx::sync
