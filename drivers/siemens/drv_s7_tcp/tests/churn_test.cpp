// Channels of the driver started and deleted 200 times while their request waits on a peer that
// never answers, and on one that hangs up in the middle of its answer: each
// deletion ends at once, and the process comes back to its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/siemens/tests/sim/s7/s7_device.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::sim::FaultKind;
using namespace std::chrono_literals;

constexpr int kCycles = 200;

// Runs the cycles against the peer at `address`, each deletion once the peer has heard the
// cycle's first frame; returns the longest deletion.
std::chrono::milliseconds Churn(std::uint32_t address, const nx::sim::Simulator& peer) {
  DriverHost host(DRIVER_MODULE);
  EXPECT_TRUE(host.Start());
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Plc", u"S7-300", 1);
  const std::u16string id = nx::kit::FormatIpv4(address);
  device.SetStringId(id.c_str());
  device.requestTimeoutMs = 60000;
  device.connectTimeoutS = 60;
  FakeTag& tag = device.AddTag(u"Word", u"DB5,DBW0", DATATYPE_WORD, 100);
  const auto awaited = [&]() -> std::function<bool()> {
    const std::uint64_t before = peer.Requests();
    return [&peer, before] { return peer.Requests() > before; };
  };
  const auto longest = nx::driver_test::ChurnChannel(
      host, channel, {&tag}, {.cycles = kCycles, .awaited = awaited, .tickMs = 50, .pause = 5ms});
  EXPECT_TRUE(host.Stop());
  return longest;
}

TEST(S7ChurnTest, DeletionsEndAtOnceWhileThePeerNeverAnswers) {
  const std::uint32_t address = nx::sim::TestLoopbackAddress();
  nx::sim::S7DeviceCodec codec;
  nx::sim::Simulator simulator(codec);
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  nx::sim::TcpServer silent(simulator, address, 102);
  ASSERT_TRUE(silent.Listening());
  const nx::driver_test::ThreadBaseline threads;
  EXPECT_LT(Churn(address, simulator), std::chrono::seconds(2));
  EXPECT_TRUE(threads.Settled());
}

TEST(S7ChurnTest, DeletionsEndAtOnceWhileThePeerHangsUpMidAnswer) {
  const std::uint32_t address = nx::sim::TestLoopbackAddress();
  nx::sim::S7DeviceCodec codec;
  codec.SetArea(0x84, 5, {0, 1});
  nx::sim::Simulator simulator(codec);
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = FaultKind::HangUp}));
  nx::sim::TcpServer server(simulator, address, 102);
  ASSERT_TRUE(server.Listening());
  const nx::driver_test::ThreadBaseline threads;
  EXPECT_LT(Churn(address, simulator), std::chrono::seconds(2));
  EXPECT_TRUE(threads.Settled());
}

}  // namespace
