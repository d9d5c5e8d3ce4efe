// The fault cases of a serial MELSEC PLC (computer link or 4C frames): silent, late, split,
// garbled, noisy, cut-off and foreign answers and an error answer (a NAK code on the A series,
// an end code on the Q series), each for two requests in a row (tests/sim/fault_cases.h).
#pragma once

#include <vector>

#include "drivers/mitsubishi/tests/sim/melsec/serial_plc.h"
#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> MelsecSerialFaultCases(MelsecSerialPlc::Series series);

}  // namespace nx::sim
