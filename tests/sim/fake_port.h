// A simulator on the driver test host's fake port: every frame the driver sends is one
// request, and the answer's pieces come on the simulated tick (a late answer needs the test
// to move the tick on). Frames are recorded at the tick they are sent and due at.
//
//   host.Ports().SetTimedResponder(sim::OnFakePort(simulator));
//
// Several stations on one serial line (multi-drop): each request reaches every station's
// simulator, the station it addresses answers (Codec::Addressed) and the others stay silent,
// recording it as for another device; each station keeps its own plan and recorder.
//
//   host.Ports().SetTimedResponder(sim::OnFakePort({&first, &second}));
#pragma once

#include <vector>

#include "drivers/test_host/fake_port.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

driver_test::TimedResponder OnFakePort(Simulator& simulator);
driver_test::TimedResponder OnFakePort(std::vector<Simulator*> line);

}  // namespace nx::sim
