// The fault cases of a FINS controller on a serial line (Host Link or the peripheral port):
// silent, late, split, garbled (a bad check), noisy and cut-off responses and an error end
// code, each for two requests in a row (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> FinsSerialFaultCases();

}  // namespace nx::sim
