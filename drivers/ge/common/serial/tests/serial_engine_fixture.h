// What the SNP and SNPX engine tests share: the driver's fake-port module in the test host
// against a simulated controller on the simulated tick (sim::FakePortEngineTest), a device
// addressed by its text ID, and the frames the driver sent to a controller. A driver's fixture
// names its module and port-factory export and owns its controller and simulator.
#pragma once

#include <vector>

#include "drivers/test_host/driver_host.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/simulator.h"

namespace nx::ge::test {

class GeSerialEngineTest : public sim::FakePortEngineTest {
 protected:
  GeSerialEngineTest(sim::Simulator& simulator, const WCHAR* module, const char* portFactoryExport)
      : FakePortEngineTest(simulator, {.module = module, .portFactoryExport = portFactoryExport}) {}

  // Starts the module afresh with a device of `model` whose ID is `id`.
  void StartOn(const WCHAR* model, const WCHAR* id = u"PLC1") {
    Start(model);
    device_->SetStringId(id);
  }

  // The frames the driver sent to the controller `simulator` answers, in order.
  static std::vector<sim::RecordedFrame> ToDevice(const sim::Simulator& simulator) {
    std::vector<sim::RecordedFrame> frames;
    for (const auto& f : simulator.Record().Events()) {
      if (f.direction == sim::Direction::ToDevice) frames.push_back(f);
    }
    return frames;
  }

  driver_test::FakePort& Port() { return *host_->Ports().PortOfSlot(0); }
};

}  // namespace nx::ge::test
