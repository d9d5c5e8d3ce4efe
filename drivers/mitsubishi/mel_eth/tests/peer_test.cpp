// The npm mcprotocol client against the simulated MELSEC PLC over TCP, in 1E frames and in 3E
// frames, so that the simulator the driver's tests run on answers as a third-party MC protocol
// client expects: its reads give the simulator's words and bits and its writes reach them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drivers/kit/text/device_id.h"
#include "platform/text/utf.h"
#include "tests/sim/melsec/mc_plc.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::mitsubishi {
namespace {

constexpr std::uint8_t kD = 0xA8;
constexpr std::uint8_t kM = 0x90;

class McProtocolPeer : public ::testing::TestWithParam<const char*> {};

TEST_P(McProtocolPeer, ReadsAndWritesTheSimulatedPlc) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_MCPROTOCOL_DIR) + "/node_modules/mcprotocol")) {
    GTEST_SKIP() << "node or mcprotocol (scripts/setup-deps) is not installed";
  }
  sim::McPlc plc;
  plc.SetWord(kD, 100, 1234);
  plc.SetWord(kD, 101, 0xFFFF);
  plc.SetWord(kD, 102, 7);
  plc.SetBit(kM, 17, true);
  sim::Simulator simulator(plc);
  sim::TcpServer server(simulator, sim::TestLoopbackAddress(), 0);
  const std::string host = text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress()));
  const std::string client =
      node + " " + NX_MCPROTOCOL_DIR + "/client.js " + host + " " + std::to_string(server.Port()) + " " + GetParam();
  const std::string output = nx::test::RunCommand(client + " read:D100,3 read:M16,2 2>/dev/null").output;
  EXPECT_NE(output.find("\"readOk\":true"), std::string::npos) << output << simulator.Record().Dump();
  // mcprotocol gives D words as signed numbers.
  EXPECT_NE(output.find("\"D100,3\":[1234,-1,7]"), std::string::npos) << output;
  EXPECT_NE(output.find("\"M16,2\":[false,true]"), std::string::npos) << output;
  // mcprotocol 0.1.2 looks for the end code of a write's response where the other frame has
  // it (a 1E response's is taken at offset 9, a 3E one's at offset 1), so it reports its own
  // writes as failed or stops on them: the write is checked where it lands.
  nx::test::RunCommand(client + " write:D200=4321 >/dev/null 2>&1");
  EXPECT_EQ(plc.Word(kD, 200), 4321) << simulator.Record().Dump();
}

INSTANTIATE_TEST_SUITE_P(Frames, McProtocolPeer, ::testing::Values("1E", "3E"));

}  // namespace
}  // namespace nx::mitsubishi
