// The Logix simulator against third-party peers: the npm st-ethernet-ip client (a connected
// session through Forward Open) and the npm ethernet-ip client (Unconnected Send) read and
// write a DINT on it; and the frames of a whole exchange of this driver's connection and of
// ethernet-ip, exported through text2pcap, decode in Debian's tshark without a malformed
// packet or an expert warning. Skipped where Node.js, the npm folders or tshark are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/capture_check.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/npm_clients.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "platform/net/socket.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace nx::cipnet {
namespace {

test::CommandRun RunClient(const char* folder, const std::string& address, const std::string& value) {
  return test::RunCommand(std::string(NX_NODE_PROGRAM) + " " + folder + "/read_write.js " + address + " Counter " +
                          value);
}

class LogixPeersTest : public ::testing::Test {
 protected:
  LogixPeersTest() { controller.SetDints("Counter", {42}); }

  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress(), enip::kEnipTcpPort};
};

TEST_F(LogixPeersTest, StEthernetIpReadsAndWritesConnected) {
  if (!HaveClient(NX_ST_ETHERNET_IP_DIR, "st-ethernet-ip")) GTEST_SKIP() << "no Node.js or st-ethernet-ip";
  ASSERT_TRUE(server.Listening());
  const test::CommandRun run = RunClient(NX_ST_ETHERNET_IP_DIR, AddressText(server.Endpoint().address), "1234");
  ASSERT_EQ(run.status, 0) << run.output << simulator.Record().Dump();
  EXPECT_EQ(run.output, "42 1234\n");
  EXPECT_EQ(controller.Dints("Counter"), std::vector<std::int32_t>{1234});
}

TEST_F(LogixPeersTest, EthernetIpReadsAndWritesUnconnected) {
  if (!HaveClient(NX_ETHERNET_IP_DIR, "ethernet-ip")) GTEST_SKIP() << "no Node.js or ethernet-ip";
  ASSERT_TRUE(server.Listening());
  const test::CommandRun run = RunClient(NX_ETHERNET_IP_DIR, AddressText(server.Endpoint().address), "-7");
  ASSERT_EQ(run.status, 0) << run.output << simulator.Record().Dump();
  EXPECT_EQ(run.output, "42 -7\n");
  EXPECT_EQ(controller.Dints("Counter"), std::vector<std::int32_t>{-7});
}

TEST_F(LogixPeersTest, TsharkDecodesAWholeExchange) {
  if (std::system("command -v tshark >/dev/null 2>&1 && command -v text2pcap >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed";
  }
  ASSERT_TRUE(server.Listening());
  {
    RecordingHost host;
    SocketSettings settings;
    settings.model = kControlLogix;
    settings.peer.remote = server.Endpoint();
    settings.frames.model = kControlLogix;
    settings.frames.route = {0x01, 0x00};
    settings.frames.timeoutMultiplier = 2;
    CVALSock socket(host, settings);
    auto read = std::make_shared<DintRead>("Counter");
    ASSERT_TRUE(socket.ProcessRequest(read, 1000, 1));
    ASSERT_TRUE(read->Wait());
    ASSERT_TRUE(read->succeeded);
  }
  if (HaveClient(NX_ETHERNET_IP_DIR, "ethernet-ip")) {
    const test::CommandRun run = RunClient(NX_ETHERNET_IP_DIR, AddressText(server.Endpoint().address), "5");
    ASSERT_EQ(run.status, 0) << run.output;
  }

  TempFolder folder;
  const std::string capture = CaptureOf(folder, simulator);
  ASSERT_FALSE(capture.empty());
  const test::CommandRun commands = Tshark(capture, "-Y enip -T fields -e enip.command");
  ASSERT_EQ(commands.status, 0) << commands.output;
  for (const char* command : {"0x0065", "0x006f", "0x0070", "0x0066"}) {
    EXPECT_NE(commands.output.find(command), std::string::npos) << command << "\n" << commands.output;
  }
  const test::CommandRun services = Tshark(capture, "-Y 'cip || cipcm' -T fields -e cip.service");
  for (const char* service : {"0x54", "0xd4", "0x4e", "0xce", "0x4c", "0xcc"}) {
    EXPECT_NE(services.output.find(service), std::string::npos) << service << "\n" << services.output;
  }
  if (HaveClient(NX_ETHERNET_IP_DIR, "ethernet-ip")) {
    EXPECT_NE(services.output.find("0x52"), std::string::npos) << services.output;
  }
  EXPECT_EQ(DissectorFaults(capture), "") << folder.ReadAll("frames.txt");
}

}  // namespace
}  // namespace nx::cipnet
