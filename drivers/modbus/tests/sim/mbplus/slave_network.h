// The other nodes of the stand-ins' network as the adapter's data slave paths meet them: a
// command sent to path 1..8 of adapter 0..3 waits until the driver's path takes it, and its
// sender waits for the reply the path writes back. A test sends commands itself
// (MbplusStandInSlaveCommand) or opens a Modbus TCP bridge on loopback
// (MbplusStandInSlaveBridge), through which Modbus TCP clients (mbpoll, libmodbus) reach the
// path: each request's PDU goes to the path, the path's reply goes back under the request's
// transaction header. Shared by the mailbox and the netlib stand-ins.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/sim/stand_in.h"

namespace nx::sim::mbplus {

// The next command for the path, waiting up to `waitMs` for one; false when none came.
bool TakeSlaveCommand(int adapter, int path, std::vector<std::uint8_t>& command, unsigned waitMs);
// The reply of the path to the command it took last.
void GiveSlaveReply(int adapter, int path, const std::uint8_t* reply, std::size_t length);

}  // namespace nx::sim::mbplus

// Sends `command` (from its function code) to path `path` of adapter `adapter` and waits up to
// `timeoutMs` for the reply, copied into `reply` (at most `capacity` bytes); the reply's full
// length, or -1 when none came.
NX_STAND_IN_EXPORT int MbplusStandInSlaveCommand(int adapter, int path, const unsigned char* command, int length,
                                                 unsigned char* reply, int capacity, int timeoutMs);
using MbplusStandInSlaveCommandFunction = int (*)(int adapter, int path, const unsigned char* command, int length,
                                                  unsigned char* reply, int capacity, int timeoutMs);
// Opens a Modbus TCP bridge to path `path` of adapter `adapter` on 127.0.0.1: its port, or 0.
// Bridges stay open until the library is unloaded.
NX_STAND_IN_EXPORT int MbplusStandInSlaveBridge(int adapter, int path);
using MbplusStandInSlaveBridgeFunction = int (*)(int adapter, int path);
