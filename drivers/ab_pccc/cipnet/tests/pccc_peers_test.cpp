// The npm nodepccc client (Execute PCCC in SendRRData, typed reads and writes 0xA2, 0xAA and
// 0xAB) and the driver's own commands on one simulated MicroLogix behind the Logix simulator,
// both connected at once: what either writes to N7, F8 and B3 the other reads, and tshark
// dissects every frame of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/capture_check.h"
#include "drivers/ab_pccc/cipnet/tests/pccc_exchange.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "drivers/protocols/pccc/tests/nodepccc_client.h"
#include "tests/sim/sockets.h"

namespace nx::cipnet {
namespace {

constexpr int kModel = kMicroLogix1400;

TEST(PcccNodepccc, ClientAndDriverReadWhatTheOtherWrote) {
  if (std::string(NX_NODE_PROGRAM).empty() || !std::filesystem::exists(NX_NODEPCCC_DIR "/node_modules/nodepccc")) {
    GTEST_SKIP() << "no Node.js or nodepccc (scripts/setup-deps installs it)";
  }
  sim::PcccResponder plc;
  plc.AddFile(3, 120);
  plc.AddFile(7, 120);
  plc.AddFile(8, 240, 2);
  sim::LogixSimulator controller;
  const enip::PcccRoute route{enip::PcccCarrier::EtherNetIp, 0, 0x1234, 0};
  controller.ServePccc(plc, route);
  sim::Simulator simulator(controller);
  sim::TcpServer server(simulator, sim::TestLoopbackAddress(), enip::kEnipTcpPort);
  ASSERT_TRUE(server.Listening());

  RecordingHost host;
  SocketSettings settings;
  settings.peer.remote = server.Endpoint();
  settings.frames.route = {0x01, 0x00};
  // The driver's connection stays open while the client's comes and goes beside it.
  auto socket = std::make_unique<CVALSock>(host, settings);
  ASSERT_TRUE(socket->Ready());
  pccc::TnsCounter tns;
  const auto write = [&](const char16_t* text, int type, const pccc::PcccValue& value) {
    const pccc::PcccTableAddress a = ParseForTest(text, kModel, type);
    const std::uint16_t number = tns.Next();
    EXPECT_EQ(ExchangePccc(*socket, route, BuildPcccWrite(kModel, a, type, value, number), number).verdict.cause,
              pccc::ReplyCause::Ok);
  };
  const auto read = [&](const char16_t* text, int type) {
    const pccc::PcccTableAddress a = ParseForTest(text, kModel, type);
    const std::uint16_t number = tns.Next();
    const PcccOutcome outcome = ExchangePccc(*socket, route, BuildPcccRead(kModel, a, true, number), number);
    EXPECT_EQ(outcome.verdict.cause, pccc::ReplyCause::Ok);
    return pccc::DecodeTagValue(a.address, type, std::span(outcome.data).subspan(a.address.blockOffset),
                                PcccDialectOf(kModel))
        .value_or(pccc::PcccValue{});
  };
  pccc::PcccValue value;
  value.integer = 4321;
  write(u"N7:0", DATATYPE_WORD, value);
  value.real = 1.25F;
  write(u"F8:0", DATATYPE_FLOAT, value);
  value.integer = 1;
  write(u"B3:0/5", DATATYPE_BOOLEAN, value);

  const std::string json =
      pccc::test::NodepcccClientRun(NX_NODE_PROGRAM, NX_NODEPCCC_DIR, server.Endpoint().address, server.Port(),
                                    "write:N7:1=123 write:B3:0/6=1 write:F8:1=2.5 read:N7:0 read:F8:0 read:B3:0/5");
  EXPECT_NE(json.find("\"writeOk\":true"), std::string::npos) << json;
  EXPECT_NE(json.find("\"readOk\":true"), std::string::npos) << json;
  EXPECT_EQ(pccc::test::NodepcccValue(json, "N7:0"), "4321") << json;
  EXPECT_EQ(pccc::test::NodepcccValue(json, "F8:0"), "1.25") << json;
  EXPECT_EQ(pccc::test::NodepcccValue(json, "B3:0/5"), "true") << json;

  EXPECT_EQ(read(u"N7:1", DATATYPE_WORD).integer, 123);
  EXPECT_EQ(read(u"F8:1", DATATYPE_FLOAT).real, 2.5F);
  EXPECT_EQ(read(u"B3:0/6", DATATYPE_BOOLEAN).integer, 1);
  EXPECT_EQ(read(u"B3:0/5", DATATYPE_BOOLEAN).integer, 1) << "the client's bit write kept the driver's";
  socket.reset();

  // tshark's CIP PCCC dissector takes the driver's and the client's Execute PCCC both ways.
  TempFolder folder;
  const std::string capture = CaptureOf(folder, simulator);
  ASSERT_FALSE(capture.empty());
  const test::CommandRun pccc = Tshark(capture, "-Y cippccc -T fields -e frame.number");
  EXPECT_GE(std::count(pccc.output.begin(), pccc.output.end(), '\n'), 2 * 9) << pccc.output;
  EXPECT_EQ(DissectorFaults(capture), "") << folder.ReadAll("frames.txt");
}

}  // namespace
}  // namespace nx::cipnet
