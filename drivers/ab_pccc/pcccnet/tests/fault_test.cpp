// The driver against the Ethernet PCCC device of tests/sim misbehaving in every way the fault
// plan and the device know, over TCP and over UDP, one case after another: whatever comes back,
// no tag ever reports a wrong value with good quality, and once the device behaves again the
// driver reads it again. N7:0 holds the value and N7:1 the count of commands served; both are
// read in one block.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "tests/sim/pccc/encap_device.h"
#include "tests/sim/pccc/encap_fault_cases.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::pcccnet {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;

std::u16string Dotted(std::uint32_t address) {
  const std::string text = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
                           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
  return {text.begin(), text.end()};
}

class EthFaultTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Udp() const { return GetParam(); }
  FakeTag& Scan(driver_test::FakeDevice& device, const WCHAR* address) {
    FakeTag& tag = device.AddTag(address, address, DATATYPE_WORD, 50);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  sim::EncapDevice device_;
  sim::Simulator simulator_{device_};
  std::unique_ptr<DriverHost> host_;
};

TEST_P(EthFaultTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  device_.plc.AddFile(7, 10);
  device_.plc.CountRequestsIn(7, 1);
  const std::uint32_t address = sim::TestLoopbackAddress();
  sim::SocketServer server(simulator_, !Udp(), address);
  host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
  ASSERT_TRUE(host_->Start());
  driver_test::FakeChannel& channel = host_->AddChannel(u"Channel1");
  driver_test::FakeDevice& plc = channel.AddDevice(u"Plc", u"SLC 5/05 Open", 1);
  plc.SetStringId(Dotted(address).c_str());
  plc.attempts = 3;
  plc.requestTimeoutMs = 300;
  plc.connectTimeoutS = 1;
  auto* prop = static_cast<CAbEthDeviceProp*>(plc.CustomProp());
  EthDeviceSettings settings = prop->Settings();
  settings.port = server.Port();
  settings.protocol = Udp() ? kProtocolUdp : kProtocolTcp;
  prop->Change(settings);
  host_->StartChannel(channel);
  FakeTag& value = Scan(plc, u"N7:0");
  FakeTag& counter = Scan(plc, u"N7:1");
  // The driver's clock in step with the simulator's real time.
  driver_test::RunningTick ticking(host_->Tick(), 10, 10ms);

  sim::RunFaultCases({.simulator = simulator_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { device_.plc.SetWord(7, 0, v); }},
                     sim::EncapFaultCases(!Udp()));
  ticking.Stop();
  host_->Stop();
}

INSTANTIATE_TEST_SUITE_P(Transports, EthFaultTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udp" : "Tcp"; });

}  // namespace
}  // namespace nx::pcccnet
