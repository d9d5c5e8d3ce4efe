// The fault cases of an FX PLC on a computer link: silent, late, split, garbled, noisy, cut-off
// and foreign answers, a NAK, an answer one character too long, a bad sum check and chatter
// after a wrong first byte, each for two requests in a row (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> FxLinkFaultCases();

}  // namespace nx::sim
