// A simulator on the driver test host's fake port: every frame the driver sends is one
// request, and the answer's pieces come on the simulated tick (a late answer needs the test
// to move the tick on). Frames are recorded at the tick they are sent and due at.
//
//   host.Ports().SetTimedResponder(sim::OnFakePort(simulator));
#pragma once

#include "drivers/test_host/fake_port.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

driver_test::TimedResponder OnFakePort(Simulator& simulator);

}  // namespace nx::sim
