// The npm omron-fins client against the simulated controller over UDP and FINS/TCP, so that the
// simulator the driver's tests run on answers as a third-party FINS client expects: its reads
// give the simulator's words, its bit reads a byte a bit, its multiple memory area reads each
// item's word or bit, and its writes reach the words, after its node address exchange on TCP;
// reads outside an area get the controller's end codes; two clients at once are both served.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::omron {
namespace {

constexpr std::uint8_t kD = 0x82;
constexpr std::uint8_t kCio = 0xB0;
constexpr std::uint8_t kW = 0xB1;

TEST(OmronFinsPeer, TwoClientsReadAndWriteTheSimulatedControllerAtOnce) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_OMRON_FINS_DIR) + "/node_modules/omron-fins")) {
    GTEST_SKIP() << "node or omron-fins (scripts/setup-deps) is not installed";
  }
  sim::FinsController controller;
  controller.SetWord(kD, 100, 1234);  // bits 14 and 15 off
  controller.SetWord(kD, 101, 0xFFFF);
  controller.SetWord(kD, 102, 7);
  controller.SetWord(kCio, 5, 0b1010);
  controller.SetWord(kW, 3, 77);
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
                             (tcp ? " tcp" : "") +
                             " clients:2 write:D200=4321 read:D100:3 read:D200:1 read:CIO5.0:4 read:D100.14:4"
                             " multi:D100,D101.0,CIO5.1,W3 read:D32767:2 read:CIO6144:1 read:D101.16:1"
                             " multi:D100,D40000 read:E13_0:1 2>/dev/null")
            .output;
    EXPECT_NE(output.find("\"writeOk\":true"), std::string::npos) << output << simulator.Record().Dump();
    EXPECT_NE(output.find("\"readOk\":true"), std::string::npos) << output << simulator.Record().Dump();
    EXPECT_NE(output.find("\"agree\":true"), std::string::npos) << output;
    // omron-fins gives the words as signed numbers, bits as 0 and 1.
    for (const char* values : {"\"D100\":[1234,-1,7]", "\"D200\":[4321]", "\"CIO5.0\":[0,1,0,1]",
                               "\"D100.14\":[0,0,1,1]", "\"D100,D101.0,CIO5.1,W3\":[1234,1,1,77]"}) {
      EXPECT_NE(output.find(values), std::string::npos) << values << "\n" << output;
    }
    // Past the end of D, CIO starting past its end, a bit number past 15, an item past the
    // end of D in a multiple read, and expansion memory bank 0x13, which a CS1 lacks.
    for (const char* endCode : {"\"D32767\":\"1104\"", "\"CIO6144\":\"1103\"", "\"D101.16\":\"1103\"",
                                "\"D100,D40000\":\"1103\"", "\"E13_0\":\"1101\""}) {
      EXPECT_NE(output.find(endCode), std::string::npos) << endCode << "\n" << output;
    }
    EXPECT_EQ(controller.Word(kD, 200), 4321) << simulator.Record().Dump();
    if (tcp) {
      EXPECT_EQ(stream->mostOpen.load(), 2) << "the two clients were connected at once";
    }
  }
  // omron-fins asks for any node and is given one.
  EXPECT_EQ(controller.ClientNodes(), std::set<std::uint8_t>{sim::FinsController::kAutoClientNode});
}

}  // namespace
}  // namespace nx::omron
