// Channels of the driver created and deleted while 64 devices read, against a module that
// answers and one that never does, over UDP and TCP: each deletion ends at once (no completion
// from a link's thread waits on the channel being deleted), and the process comes back to its
// threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/ti505/cpnet/tests/module_settings.h"
#include "drivers/ti505/tests/sim/ti505/cp_module_505.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::ti505 {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;

constexpr int kDevices = 64;
constexpr int kCycles = 12;

TEST(CpnetChurnTest, DeletionsEndAtOnceWhileSixtyFourDevicesRead) {
  // Each transport and each request form appears once with an answering module and once with a
  // silent one.
  const struct {
    const char* name;
    bool tcp;
    bool packed;
    bool silent;
  } kCases[] = {
      {"an answering module over UDP, plain", false, false, false},
      {"an answering module over TCP, packed", true, true, false},
      {"a silent module over TCP", true, false, true},
      {"a silent module over UDP, packed", false, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    sim::CpModule505 module;
    sim::Simulator simulator(module);
    // From the first request on nothing is answered, so deletions meet requests that are still
    // waiting.
    if (c.silent) simulator.SetPlan(sim::FaultPlan().From(1, {.kind = sim::FaultKind::Silent}));
    std::unique_ptr<sim::TcpServer> tcp;
    std::unique_ptr<sim::UdpServer> udp;
    std::uint16_t port = 0;
    if (c.tcp) {
      // Port 0 lets the system choose a free port, which is then read back for the device
      // settings.
      tcp = std::make_unique<sim::TcpServer>(simulator, sim::TestLoopbackAddress(), 0);
      port = tcp->Port();
    } else {
      udp = std::make_unique<sim::UdpServer>(simulator, sim::TestLoopbackAddress(), 0);
      port = udp->Port();
    }
    // Taken after the server is up and before the host starts, so the comparison at the end
    // concerns threads that the host or the driver leaves behind.
    const driver_test::ThreadBaseline threads;
    {
      // The inner scope destroys the host before the threads are compared.
      DriverHost host(DRIVER_MODULE);
      ASSERT_TRUE(host.Start());
      FakeChannel& channel = host.AddChannel(u"Channel1");
      std::vector<FakeTag*> tags;
      for (int i = 0; i < kDevices; ++i) {
        const std::u16string name = u"Module" + text::Utf8ToUtf16(std::to_string(i));
        FakeDevice& device = channel.AddDevice(name.c_str(), u"505-CP2572", i);
        device.SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
        // These waits are far longer than the 2 s allowed below, so a deletion that sat out a
        // timeout would fail the test.
        device.requestTimeoutMs = 60000;
        device.connectTimeoutS = 30;
        testing::LoadModuleSettings(device, port, c.tcp, c.packed);
        tags.push_back(&device.AddTag(u"Word", u"V1", DATATYPE_WORD, 50));
      }
      // A call notes the current request count and returns a condition relative to it, so requests
      // from before the call do not count. The count is captured by value because it is a local of
      // the call.
      const auto awaited = [&]() -> std::function<bool()> {
        const std::uint64_t before = simulator.Requests();
        return [&simulator, before] { return simulator.Requests() >= before + 3; };
      };
      // The weaker condition: a single new request is enough.
      const auto anyHeard = [&]() -> std::function<bool()> {
        const std::uint64_t before = simulator.Requests();
        return [&simulator, before] { return simulator.Requests() > before; };
      };
      EXPECT_LT(
          driver_test::ChurnChannel(host, channel, tags, {.cycles = kCycles, .awaited = awaited, .required = anyHeard}),
          2s);
      EXPECT_TRUE(host.Stop());
    }
    EXPECT_TRUE(threads.Settled());
  }
}

}  // namespace
}  // namespace nx::ti505
