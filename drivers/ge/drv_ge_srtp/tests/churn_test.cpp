// Channels of the driver created and deleted while 16 devices read, against controllers that
// answer and ones that never do: each deletion ends at once (no completion from the loop's
// thread waits on the channel being deleted), and the process comes back to its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/ge/srtp_controller.h"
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

std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

struct Controller {
  sim::SrtpController plc;
  sim::Simulator simulator{plc};
  std::unique_ptr<sim::TcpServer> server;
};

void LoadPort(FakeDevice& device, std::uint16_t port) {
  const std::u16string body = u"<Device><Communications><Port>" + text::Utf8ToUtf16(std::to_string(port)) +
                              u"</Port></Communications></Device>";
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(body.c_str()));
  ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
}

TEST(SrtpChurnTest, DeletionsEndAtOnceWhileSixteenDevicesRead) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent controllers" : "answering controllers");
    std::vector<std::unique_ptr<Controller>> controllers;
    for (int i = 0; i < kDevices; ++i) {
      auto controller = std::make_unique<Controller>();
      if (silent) controller->simulator.SetPlan(sim::FaultPlan().From(3, {.kind = sim::FaultKind::Silent}));
      controller->server = std::make_unique<sim::TcpServer>(controller->simulator, sim::TestLoopbackAddress(), 0);
      controllers.push_back(std::move(controller));
    }
    const auto heard = [&] {
      std::uint64_t requests = 0;
      for (const auto& controller : controllers) requests += controller->simulator.Requests();
      return requests;
    };
    std::thread([] {}).join();
    const std::size_t threadsBefore = ThreadCount();
    {
      DriverHost host(DRIVER_MODULE);
      ASSERT_TRUE(host.Start());
      FakeChannel& channel = host.AddChannel(u"Channel1");
      std::vector<FakeTag*> tags;
      for (int i = 0; i < kDevices; ++i) {
        const std::u16string name = u"PLC" + text::Utf8ToUtf16(std::to_string(i));
        FakeDevice& device = channel.AddDevice(name.c_str(), u"PACSystems", i);
        device.SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
        device.requestTimeoutMs = 60000;
        device.connectTimeoutS = 30;
        LoadPort(device, controllers[static_cast<std::size_t>(i)]->server->Port());
        tags.push_back(&device.AddTag(u"Word", u"R1", DATATYPE_WORD, 50));
      }
      std::chrono::milliseconds longest{0};
      for (int cycle = 0; cycle < kCycles; ++cycle) {
        host.StartChannel(channel);
        for (FakeTag* tag : tags) {
          ASSERT_TRUE(host.AddTag(*tag));
          host.StartScan(*tag);
        }
        const std::uint64_t before = heard();
        for (int wait = 0; wait < 400 && heard() < before + 3; ++wait) {
          host.Tick().Advance(20);
          std::this_thread::sleep_for(2ms);
        }
        EXPECT_GT(heard(), before) << "cycle " << cycle;
        const auto began = std::chrono::steady_clock::now();
        host.StopChannel(channel);
        longest = std::max(
            longest, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began));
      }
      EXPECT_LT(longest, 2s);
      EXPECT_TRUE(host.Stop());
    }
    controllers.clear();
    bool settled = false;
    for (int i = 0; i < 200 && !settled; ++i) {
      settled = ThreadCount() <= threadsBefore;
      if (!settled) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(settled) << ThreadCount() << " threads, " << threadsBefore << " before";
  }
}

}  // namespace
}  // namespace nx::ge::srtp
