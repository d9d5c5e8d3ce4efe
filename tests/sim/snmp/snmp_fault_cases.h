// The fault cases of an SNMP agent (CountingSnmpAgent) over UDP or TCP, for a driver that
// waits 300 ms for an answer: the faults of every socket device, then SNMP's own (an answer
// that is no message, another PDU, a garbled request ID, a wrong outer length, a binding left
// out), then at random.
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> SnmpFaultCases(bool tcp);

}  // namespace nx::sim
