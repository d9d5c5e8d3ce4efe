// Channels of the driver started and deleted 200 times while their request waits on a peer that
// never answers, and on one that hangs up in the middle of its answer: each
// deletion ends at once, and the process comes back to its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/s7/s7_device.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::sim::FaultKind;

constexpr int kCycles = 200;

std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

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
  std::chrono::milliseconds longest{0};
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    host.StartChannel(channel);
    EXPECT_TRUE(host.AddTag(tag));
    host.StartScan(tag);
    const std::uint64_t heard = peer.Requests();
    for (int wait = 0; wait < 400 && peer.Requests() == heard; ++wait) {
      host.Tick().Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(peer.Requests(), heard) << "cycle " << cycle;
    const auto began = std::chrono::steady_clock::now();
    host.StopChannel(channel);
    longest = std::max(longest,
                       std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began));
  }
  EXPECT_TRUE(host.Stop());
  return longest;
}

class S7ChurnTest : public ::testing::Test {
 protected:
  // The threads of the process with its peer running, before any channel.
  void CountThreads() {
    std::thread([] {}).join();
    threads_ = ThreadCount();
  }
  bool ThreadsSettle() {
    for (int i = 0; i < 200; ++i) {
      if (ThreadCount() <= threads_) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::size_t threads_ = 0;
};

TEST_F(S7ChurnTest, DeletionsEndAtOnceWhileThePeerNeverAnswers) {
  const std::uint32_t address = nx::sim::TestLoopbackAddress();
  nx::sim::S7DeviceCodec codec;
  nx::sim::Simulator simulator(codec);
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  nx::sim::TcpServer silent(simulator, address, 102);
  ASSERT_TRUE(silent.Listening());
  CountThreads();
  EXPECT_LT(Churn(address, simulator), std::chrono::seconds(2));
  EXPECT_TRUE(ThreadsSettle());
}

TEST_F(S7ChurnTest, DeletionsEndAtOnceWhileThePeerHangsUpMidAnswer) {
  const std::uint32_t address = nx::sim::TestLoopbackAddress();
  nx::sim::S7DeviceCodec codec;
  codec.SetArea(0x84, 5, {0, 1});
  nx::sim::Simulator simulator(codec);
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = FaultKind::HangUp}));
  nx::sim::TcpServer server(simulator, address, 102);
  ASSERT_TRUE(server.Listening());
  CountThreads();
  EXPECT_LT(Churn(address, simulator), std::chrono::seconds(2));
  EXPECT_TRUE(ThreadsSettle());
}

}  // namespace
