// The npm omron-fins client against the simulated controller over UDP and FINS/TCP, so that the
// simulator the driver's tests run on answers as a third-party FINS client expects: its reads
// give the simulator's words and its writes reach them, after its node address exchange on TCP.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "drivers/kit/text/device_id.h"
#include "platform/text/utf.h"
#include "tests/sim/omron/fins_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::omron {
namespace {

constexpr std::uint8_t kD = 0x82;

TEST(OmronFinsPeer, ReadsAndWritesTheSimulatedController) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_OMRON_FINS_DIR) + "/node_modules/omron-fins")) {
    GTEST_SKIP() << "node or omron-fins (scripts/setup-deps) is not installed";
  }
  sim::FinsController controller;
  controller.SetWord(kD, 100, 1234);
  controller.SetWord(kD, 101, 0xFFFF);
  controller.SetWord(kD, 102, 7);
  sim::Simulator simulator(controller);
  const std::string host = text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress()));
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "FINS/TCP" : "UDP");
    controller.SetWord(kD, 200, 0);
    std::unique_ptr<sim::UdpServer> udp;
    std::unique_ptr<sim::TcpServer> stream;
    std::uint16_t port = 0;
    if (tcp) {
      stream = std::make_unique<sim::TcpServer>(simulator, sim::TestLoopbackAddress(), 0);
      port = stream->Port();
    } else {
      udp = std::make_unique<sim::UdpServer>(simulator, sim::TestLoopbackAddress(), 0);
      port = udp->Port();
    }
    const std::string output =
        nx::test::RunCommand(node + " " + NX_OMRON_FINS_DIR + "/client.js " + host + " " + std::to_string(port) +
                             (tcp ? " tcp" : "") + " write:D200=4321 read:D100:3 read:D200:1 2>/dev/null")
            .output;
    EXPECT_NE(output.find("\"writeOk\":true"), std::string::npos) << output << simulator.Record().Dump();
    EXPECT_NE(output.find("\"readOk\":true"), std::string::npos) << output << simulator.Record().Dump();
    // omron-fins gives the words as signed numbers.
    EXPECT_NE(output.find("\"D100\":[1234,-1,7]"), std::string::npos) << output;
    EXPECT_NE(output.find("\"D200\":[4321]"), std::string::npos) << output;
    EXPECT_EQ(controller.Word(kD, 200), 4321) << simulator.Record().Dump();
  }
  // omron-fins asks for any node and is given one.
  EXPECT_EQ(controller.ClientNodes(), std::set<std::uint8_t>{sim::FinsController::kAutoClientNode});
}

}  // namespace
}  // namespace nx::omron
