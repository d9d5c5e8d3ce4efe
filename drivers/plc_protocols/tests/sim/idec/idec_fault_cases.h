// The fault cases of an Idec controller on its ENQ link: those of every serial line (silent,
// late, split, garbled and cut-off replies, a bad BCC, another station's reply, noise before
// them) and a NAK, each for two requests in a row (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> IdecEnqFaultCases();

}  // namespace nx::sim
