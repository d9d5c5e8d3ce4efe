// The fault cases of an FX PLC on its programming port: silent, late, split, garbled, noisy and
// cut-off answers, a NAK, an answer one character too long, a bad sum check and chatter after a
// wrong first byte, each for two requests in a row (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> FxProgramPortFaultCases();

}  // namespace nx::sim
