// The nodes the stand-ins' master paths reach: a routing path (five numbers) is mapped by the
// test to a Modbus TCP server on loopback (pymodbus, libmodbus), and each master command on
// that path is that server's request: its PDU goes out under a transaction header of its own
// and the server's reply PDU comes back. A path the test has not mapped is a silent node. The
// test's fault plan (MbplusStandInFaults) counts the commands from 1 and may make a node
// silent (Silent), answer late (Late, `ms`), answer short (HangUp: the first `at` bytes of the
// reply), change a byte (Garble: byte `at` XOR `value`), or answer with an exception of code
// `value` in place of the server (OwnFault).
// Shared by the mailbox and the netlib stand-ins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tests/sim/fault_plan.h"
#include "tests/sim/stand_in.h"

namespace nx::sim::mbplus {

using Routing = std::array<std::uint8_t, 5>;

// Runs the command on a thread of its own: `done` gets the reply PDU (nothing for a silent
// node) once the node answers, after any lateness of the plan. Threads still running when the
// library unloads are waited for.
void StartMasterCommand(const Routing& routing, std::vector<std::uint8_t> pdu,
                        std::function<void(std::optional<std::vector<std::uint8_t>>)> done);

}  // namespace nx::sim::mbplus

// Maps the routing path to the Modbus TCP server at 127.0.0.1:`port` (0: the path is silent
// again).
NX_STAND_IN_EXPORT void MbplusStandInRoute(const unsigned char* routing, int port);
using MbplusStandInRouteFunction = void (*)(const unsigned char* routing, int port);
// The fault plan for the master commands from now on, counting from 1 again (null: none).
NX_STAND_IN_EXPORT void MbplusStandInFaults(const nx::sim::FaultPlan* plan);
using MbplusStandInFaultsFunction = void (*)(const nx::sim::FaultPlan* plan);
// The master commands sent so far (since the last plan).
NX_STAND_IN_EXPORT int MbplusStandInMasterCommands();
using MbplusStandInMasterCommandsFunction = int (*)();

// A test's hold on the exports above of a loaded stand-in.
struct MbplusMasterControls {
  MbplusStandInRouteFunction route = nullptr;
  MbplusStandInFaultsFunction faults = nullptr;
  MbplusStandInMasterCommandsFunction commands = nullptr;

  // False when the library lacks one of them.
  template <typename Module, typename Lookup>
  bool Bind(Module module, Lookup lookup) {
    route = reinterpret_cast<MbplusStandInRouteFunction>(lookup(module, "MbplusStandInRoute"));
    faults = reinterpret_cast<MbplusStandInFaultsFunction>(lookup(module, "MbplusStandInFaults"));
    commands = reinterpret_cast<MbplusStandInMasterCommandsFunction>(lookup(module, "MbplusStandInMasterCommands"));
    return route != nullptr && faults != nullptr && commands != nullptr;
  }
};
