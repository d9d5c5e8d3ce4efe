// The fault cases of a C-mode Host Link controller: silent, late, split, garbled (a bad FCS),
// noisy, cut-off and other units' answers, an error end code and the undefined-command answer,
// each for two requests in a row (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> HostLinkFaultCases();

}  // namespace nx::sim
