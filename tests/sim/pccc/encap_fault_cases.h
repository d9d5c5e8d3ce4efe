// The fault cases of an SLC 5/05 or PLC-5 on Ethernet (EncapDevice) over TCP or UDP, for a
// driver that waits 300 ms for an answer: the faults of every socket device, then the
// encapsulation's and PCCC's own (a garbled command, TNS or status, a wrong length, another
// station, a status, short and long data), then at random.
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> EncapFaultCases(bool tcp);

}  // namespace nx::sim
