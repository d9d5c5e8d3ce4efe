// Channels of the driver created and deleted while 16 devices read, against controllers that
// answer and ones that never do: each deletion ends at once (no completion from the loop's
// thread waits on the channel being deleted), and the process comes back to its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/ge/tests/sim/ge/srtp_controller.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::ge::srtp {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;

constexpr int kDevices = 16;
constexpr int kCycles = 10;

// The simulator is built on plc and the server on the simulator, so the declaration order matters:
// members are destroyed in reverse, and the server goes first.
struct Controller {
  sim::SrtpController plc;
  sim::Simulator simulator{plc};
  std::unique_ptr<sim::TcpServer> server;
};

TEST(SrtpChurnTest, DeletionsEndAtOnceWhileSixteenDevicesRead) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent controllers" : "answering controllers");
    std::vector<std::unique_ptr<Controller>> controllers;
    for (int i = 0; i < kDevices; ++i) {
      auto controller = std::make_unique<Controller>();
      // Requests count from 1, so each controller answers the two start-up frames and is silent
      // from the first read on. The deletions then meet requests that are still waiting.
      if (silent) controller->simulator.SetPlan(sim::FaultPlan().From(3, {.kind = sim::FaultKind::Silent}));
      controller->server = std::make_unique<sim::TcpServer>(controller->simulator, sim::TestLoopbackAddress(), 0);
      controllers.push_back(std::move(controller));
    }
    // Sums the requests over all controllers, so the conditions below hold as soon as some of the
    // devices are heard.
    const auto heard = [&] {
      std::uint64_t requests = 0;
      for (const auto& controller : controllers) requests += controller->simulator.Requests();
      return requests;
    };
    // Taken before the host exists and compared after the inner scope has destroyed it, so a
    // thread the driver leaves behind shows up.
    const driver_test::ThreadBaseline threads;
    {
      DriverHost host(DRIVER_MODULE);
      ASSERT_TRUE(host.Start());
      FakeChannel& channel = host.AddChannel(u"Channel1");
      std::vector<FakeTag*> tags;
      for (int i = 0; i < kDevices; ++i) {
        const std::u16string name = u"PLC" + text::Utf8ToUtf16(std::to_string(i));
        FakeDevice& device = channel.AddDevice(name.c_str(), u"PACSystems", i);
        device.SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
        // Far above the 2 s allowed below: a deletion that sat out a request or connect timeout
        // would fail the test.
        device.requestTimeoutMs = 60000;
        device.connectTimeoutS = 30;
        // The devices share one loopback address and differ by port, which each server got from
        // the system by asking for port 0.
        ASSERT_TRUE(driver_test::LoadDeviceSettings(
            device, driver_test::CommunicationsXml(controllers[static_cast<std::size_t>(i)]->server->Port())));
        tags.push_back(&device.AddTag(u"Word", u"R1", DATATYPE_WORD, 50));
      }
      // Each call fixes a new starting count, and the condition it returns holds after three more
      // requests in total: from 48, at 51.
      const auto awaited = [&]() -> std::function<bool()> {
        const std::uint64_t before = heard();
        return [&heard, before] { return heard() >= before + 3; };
      };
      // The weaker condition: a single request since the call is enough.
      const auto anyHeard = [&]() -> std::function<bool()> {
        const std::uint64_t before = heard();
        return [&heard, before] { return heard() > before; };
      };
      EXPECT_LT(
          driver_test::ChurnChannel(host, channel, tags, {.cycles = kCycles, .awaited = awaited, .required = anyHeard}),
          2s);
      EXPECT_TRUE(host.Stop());
    }
    // The controllers go only after the host has stopped, so that no channel loses its peer while
    // it is being deleted.
    controllers.clear();
    EXPECT_TRUE(threads.Settled());
  }
}

}  // namespace
}  // namespace nx::ge::srtp
