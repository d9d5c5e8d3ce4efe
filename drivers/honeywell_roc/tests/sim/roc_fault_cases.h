// The fault cases of a ROC or ROC Plus unit on a serial line, for a driver that waits 300 ms for
// a reply and reads a block whose reply has `replyDataBytes` data bytes: silent, late (within the
// time-out and past it), split, byte by byte, garbled (with a bad and with a good CRC), a bad
// CRC, another unit, a hang-up mid-frame, replies longer than asked (by 4 bytes, and announcing
// 250 data bytes: a 258-byte reply, more than either driver's buffer), and error replies (code
// 5, and the codes 20 and 21 that ask for a new log-in).
#pragma once

#include <vector>

#include "tests/sim/fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> RocFaultCases(int replyDataBytes);

}  // namespace nx::sim
