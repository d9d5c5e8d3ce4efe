// The driver on its default port, 102, as controllers expect it: in a network namespace of the
// test's own (a program of its own, since the namespace is the process's), a simulated
// controller and node-snap7's S7Client (tests/snap7_client) connect to port 102 without being
// told another, and what they write the channel's tags read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "drivers/siemens/drv_s7_listen/addresses.h"
#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/siemens/drv_s7_listen/tests/session_support.h"
#include "drivers/siemens/tests/sim/s7/s7_master.h"
#include "drivers/test_host/driver_host.h"
#include "tests/peers/net_namespace.h"

namespace nx::s7listen {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;

// Runs the whole driver in a test host and lets two clients write to its virtual CPU over port
// 102, while the channel's tags are scanned for the result. The process first enters its own
// network namespace, so the fixed port cannot collide with another program's. The simulated
// controller writes first and the node client second, each to the start of data block 1, where
// both tags lie. Host time moves just when the test advances it, so waiting for a tag means
// ticking the host.
constexpr std::uint16_t kIsoTcpPort = 102;

std::string RunSnap7Client() {
  const std::string command =
      std::string("node ") + NX_SNAP7_CLIENT_SCRIPT + " " + std::to_string(kIsoTcpPort) + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

TEST(S7ListenOnPort102, ControllersReachTheVirtualCpuOnTheDefaultPort) {
  std::string reason;
  // Must come before the host starts, so that the driver opens its socket inside the namespace.
  // Where the system does not permit this, the test is skipped.
  if (!modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
  DriverHost host(DRIVER_MODULE);
  ASSERT_TRUE(host.Start());
  auto& channel = host.AddChannel(u"Channel1");
  // The test sets no port, so this proves that 102 is the channel's own default.
  ASSERT_EQ(static_cast<CVirtualS7ChannelProp*>(channel.CustomProp())->Get().port, kIsoTcpPort);
  auto& device = channel.AddDevice(u"Device1", kModelName, 0);
  // A device starts at rack 0, slot 0, but both the controller's connection request and this
  // test's writes are meant for slot 2. Without this the jobs would find no CPU.
  static_cast<CVirtualS7DeviceProp*>(device.CustomProp())->Set({.rack = 0, .slot = 2});
  host.StartChannel(channel);
  FakeTag& word = device.AddTag(u"Word", u"DB1:DBW0", DATATYPE_WORD, 100);
  FakeTag& dword = device.AddTag(u"Dword", u"DB1:DBD0", DATATYPE_DWORD, 100);
  for (FakeTag* tag : {&word, &dword}) {
    ASSERT_TRUE(host.AddTag(*tag));
    host.StartScan(*tag);
  }
  // Each round advances the host by 100, the tags' scan rate, and sleeps 10 ms of real time for
  // the sockets to make progress. 300 rounds give at least 3 s, and a last check follows the final
  // tick.
  const auto tickUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
      if (done()) return true;
      host.Advance(100);
      std::this_thread::sleep_for(10ms);
    }
    return done();
  };

  sim::S7MasterCodec codec;
  sim::TcpClientLink link({modbus_tcp::test::kPeerAddress, kIsoTcpPort});
  ASSERT_TRUE(tickUntil([&] {
    // The listener may not be up at the first attempt, so the connection is retried each round
    // until it holds.
    if (!link.Connected()) link.Restart();
    return link.Connected();
  }));
  sim::Master master(codec, link);
  ASSERT_TRUE(master.Ask(ConnectRack0Slot2(), 1000));
  ASSERT_TRUE(master.Ask(s7::SetupCommunication(1), 1000));
  // S7 puts the high byte first, so 0x12, 0x34 is the word 0x1234. The Dword tag covers the same
  // two bytes and two more.
  const s7::WriteItem write = BytesWrite(Item(s7::kAddressByte, 2, kAreaDataBlock, 1, 0), {0x12, 0x34});
  ASSERT_TRUE(master.Ask(s7::WriteVarJob(2, std::span(&write, 1)), 1000));
  EXPECT_TRUE(tickUntil([&] {
    const auto last = word.reports.Last();
    return last && last->good && last->number == 0x1234;
  }));

  if (!std::filesystem::exists(std::filesystem::path(NX_SNAP7_CLIENT_SCRIPT).parent_path() /
                               "node_modules/node-snap7")) {
    // The simulated controller's half has run by now; just the node client's half is left out.
    GTEST_SKIP() << "node-snap7 is not installed (scripts/setup-deps)";
  }
  const std::string output = RunSnap7Client();
  EXPECT_NE(output.find(R"("db":"11223344")"), std::string::npos) << output;
  // The client has exited, but the tag reports its value only after a further scan.
  EXPECT_TRUE(tickUntil([&] {
    const auto last = dword.reports.Last();
    return last && last->good && last->number == 0x11223344;
  }));
  host.StopChannel(channel);
}

}  // namespace
}  // namespace nx::s7listen
