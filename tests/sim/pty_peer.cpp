/*
 * Keeps a simulator and its serial line alive on this function's stack while the main thread polls
 * the watched state.
 */
#include "tests/sim/pty_peer.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/sim/pty.h"

namespace nx::sim {

int ServePeerOnPseudoTerminal(Codec& codec, const WatchedState& watched) {
  constexpr int kSkipped = 77;
  constexpr auto kWatchPeriod = std::chrono::milliseconds(50);
  Simulator simulator(codec);
  PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return kSkipped;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  // Output to a pipe is block buffered and the loop below never returns, so without the flush a
  // waiting test would not see the path.
  std::fflush(stdout);
  std::string last = watched ? watched() : std::string();
  for (;;) {
    std::this_thread::sleep_for(kWatchPeriod);
    if (!watched) continue;
    std::string now = watched();
    if (now == last) continue;
    std::printf("%s\n", now.c_str());
    std::fflush(stdout);
    last = std::move(now);
  }
}

}  // namespace nx::sim
