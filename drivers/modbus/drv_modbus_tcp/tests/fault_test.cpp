// The driver against a Modbus TCP slave simulator that misbehaves in every way the fault plan
// knows, one case after another on one connection's life: whatever comes back, no tag ever
// reports a wrong value with good quality, and once the device behaves again the driver reads
// it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/tests/driver_fixture.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/sockets.h"

namespace nx::modbus_tcp::test {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;

constexpr double kPoisoned = 0xEEEE;

class TcpFaultTest : public TcpDriverTest {
 protected:
  // Runs until `done` holds, for at most `limit`.
  bool RunFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
      if (done()) return true;
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }
};

TEST_F(TcpFaultTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  modbus::test::CountingMbapSlave slave;
  sim::Simulator simulator(slave);
  sim::TcpServer server(simulator, kPeerAddress, static_cast<std::uint16_t>(kPeerPort));
  ASSERT_TRUE(server.Listening());
  device_->requestTimeoutMs = 300;
  FakeTag& value = Scan(u"400001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"400002", DATATYPE_WORD);

  sim::RunFaultCases(
      {.simulator = simulator,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { slave.SetValue(v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return RunFor(done, limit); },
       .poisoned = kPoisoned},
      modbus::test::MbapFaultCases());
}

}  // namespace
}  // namespace nx::modbus_tcp::test
