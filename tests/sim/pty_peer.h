// The body of a browser test's peer program: a simulated device on a fresh pseudo-terminal pair,
// its path printed as "device: PATH" (the server's COM port goes there), then a line telling what
// the device holds each time a write changes it, for the test to wait on.
#pragma once

#include <functional>
#include <string>

#include "tests/sim/simulator.h"

namespace nx::sim {

// The line that tells a peer program's watched state, e.g. "D101=4321".
using WatchedState = std::function<std::string()>;

// Serves `codec` on the pseudo-terminal until the program is stopped, printing the watched
// state's line whenever it differs from the last one printed (the state at start counts as
// printed). Returns only when no pair can be made: 77, the tests' skip code.
int ServePeerOnPseudoTerminal(Codec& codec, const WatchedState& watched = {});

}  // namespace nx::sim
