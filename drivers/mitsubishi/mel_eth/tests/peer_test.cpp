// The npm mcprotocol client against the simulated MELSEC PLC over TCP, in 1E frames and in 3E
// frames, so that the simulator the driver's tests run on answers as a third-party MC protocol
// client expects: its reads of several items give the simulator's words and bits, two
// connections at once are both served, a read past a device's last number is refused, and its
// writes reach the words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drivers/kit/text/device_id.h"
#include "drivers/mitsubishi/tests/sim/melsec/mc_plc.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::mitsubishi {
namespace {

constexpr std::uint8_t kD = 0xA8;
constexpr std::uint8_t kM = 0x90;
constexpr std::uint8_t kX = 0x9C;

class McProtocolPeer : public ::testing::TestWithParam<const char*> {};

TEST_P(McProtocolPeer, TwoConnectionsReadAndWriteTheSimulatedPlcAtOnce) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_MCPROTOCOL_DIR) + "/node_modules/mcprotocol")) {
    GTEST_SKIP() << "node or mcprotocol (scripts/setup-deps) is not installed";
  }
  sim::McPlc plc;
  plc.SetWord(kD, 100, 1234);
  plc.SetWord(kD, 101, 0xFFFF);
  plc.SetWord(kD, 102, 7);
  plc.SetWord(kD, 12287, 99);
  plc.SetBit(kM, 17, true);
  plc.SetBit(kX, 023, true);  // mcprotocol numbers X in octal, as an FX does
  sim::Simulator simulator(plc);
  sim::TcpServer server(simulator, sim::TestLoopbackAddress(), 0);
  const std::string host = text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress()));
  const std::string client =
      node + " " + NX_MCPROTOCOL_DIR + "/client.js " + host + " " + std::to_string(server.Port()) + " " + GetParam();
  // Words, bits of M and X and the last D, several items that mcprotocol packs into its
  // requests, by two connections at once.
  const std::string output =
      nx::test::RunCommand(client + " clients:2 read:D100,3 read:M16,2 read:X20,4 read:D12287 2>/dev/null").output;
  EXPECT_NE(output.find("\"readOk\":true"), std::string::npos) << output << simulator.Record().Dump();
  EXPECT_NE(output.find("\"agree\":true"), std::string::npos) << output;
  // mcprotocol gives D words as signed numbers.
  for (const char* values :
       {"\"D100,3\":[1234,-1,7]", "\"M16,2\":[false,true]", "\"X20,4\":[false,false,false,true]", "\"D12287\":99"}) {
    EXPECT_NE(output.find(values), std::string::npos) << values << "\n" << output;
  }
  EXPECT_EQ(server.mostOpen.load(), 2) << "the two connections were open at once";
  // Past the last D: the PLC refuses the read, and mcprotocol marks the value bad.
  const std::string beyond = nx::test::RunCommand(client + " read:D12288 2>/dev/null").output;
  EXPECT_NE(beyond.find("\"readOk\":false"), std::string::npos) << beyond << simulator.Record().Dump();
  EXPECT_NE(beyond.find("\"D12288\":\"BAD"), std::string::npos) << beyond;
  // mcprotocol 0.1.2 looks for the end code of a write's response where the other frame has
  // it (a 1E response's is taken at offset 9, a 3E one's at offset 1), so it reports its own
  // writes as failed or stops on them: the write is checked where it lands.
  nx::test::RunCommand(client + " write:D200=4321 >/dev/null 2>&1");
  EXPECT_EQ(plc.Word(kD, 200), 4321) << simulator.Record().Dump();
}

INSTANTIATE_TEST_SUITE_P(Frames, McProtocolPeer, ::testing::Values("1E", "3E"));

}  // namespace
}  // namespace nx::mitsubishi
