// The fault cases of an Idec controller on its ENQ link: silent, late, split, garbled and
// cut-off replies, noise before them, a bad BCC and a NAK, each for two requests in a row
// (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> IdecEnqFaultCases();

}  // namespace nx::sim
